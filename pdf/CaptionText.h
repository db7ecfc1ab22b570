#pragma once
// A caption as it is drawn: its text in logical order, and the glyphs that draw it, shaped in the
// system's fonts and laid out left to right. The PDF writer embeds these glyphs; the preview draws
// their outlines; both therefore show the same thing.
#include "platform/FontAdvice.h"
#include <QByteArray>
#include <QPointF>
#include <QString>

#include <vector>

namespace qm {

struct CaptionGlyph {
    unsigned glyph = 0; // in its run's font; 0 is the font's missing-glyph box
    double advance = 0; // in ems, as shaped (kerning included)
    double xOffset = 0; // in ems, from where the pen is
    double yOffset = 0; // in ems, upwards
    QString text;       // the characters it stands for; empty for the further glyphs of a cluster
};

struct CaptionRun {
    int font = 0; // one of the process's caption fonts
    std::vector<CaptionGlyph> glyphs;
};

struct CaptionText {
    QString text;                 // what is shown, in logical order
    std::vector<CaptionRun> runs; // left to right as they stand on the page
    double width = 0;             // in ems
    QString missing;              // characters that no installed font can draw, each once
};

// A file name as a caption: its bytes read as UTF-8 (U+FFFD where they are not), composed (NFC).
QString captionOfFileName(const QByteArray& fileName);

// The text shaped as one line, in the fonts not dropped.
CaptionText shapeCaption(const QString& text);

// The text shaped as one line at most width points wide at size points: a longer one loses
// characters from the middle of its name for "…", keeping its start, the end of the name and its
// extension. In the fonts not dropped, or in those usable says (by font number).
CaptionText fitCaption(const QString& text, double size, double width);
CaptionText fitCaption(const QString& text, double size, double width, const std::vector<bool>& usable);

// Takes the steps of glyph outlines, as a painter's path does.
class OutlineSink {
public:
    virtual ~OutlineSink() = default;
    virtual void moveTo(QPointF to) = 0;
    virtual void lineTo(QPointF to) = 0;
    virtual void quadTo(QPointF control, QPointF to) = 0;
    virtual void cubicTo(QPointF control1, QPointF control2, QPointF to) = 0;
    virtual void closeSubpath() = 0;
};

// The glyphs' outlines at size points, the line starting at the origin on its baseline, y upwards.
void drawCaptionOutline(const CaptionText& caption, double size, OutlineSink& sink);

// The kind of font that draws c, to suggest when no installed font does.
FontNeed fontNeedFor(char32_t c);

// True when the system has at least one font a caption can be drawn in; and when one of them is
// still usable, not dropped.
bool anyCaptionFont();
bool anyUsableCaptionFont();

} // namespace qm
