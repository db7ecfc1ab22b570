#pragma once
// The fonts captions are drawn in: the system's outline fonts in fontconfig's sans-serif order,
// DejaVu Sans first, each kept only where it draws characters the fonts before it cannot. Read once
// per process and never changed after, so every thread may use them; only the font code of this
// folder includes this header.
#include <hb.h>

#include <QByteArray>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <vector>

namespace qm {

struct CaptionFont {
    QByteArray file;
    int faceIndex = 0;
    QByteArray postScriptName;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr; // its scale is the font's units per em
    int unitsPerEm = 1000;
    FcCharSet* coverage = nullptr;
};

class CaptionFonts {
public:
    // The process's fonts, read from fontconfig on first use.
    static CaptionFonts& shared();

    ~CaptionFonts();
    CaptionFonts(const CaptionFonts&) = delete;
    CaptionFonts& operator=(const CaptionFonts&) = delete;

    // How many fonts there are; font 0 also draws the missing-glyph box for characters none has.
    int count() const { return static_cast<int>(m_fonts.size()); }
    const CaptionFont& font(int n) const { return m_fonts[static_cast<size_t>(n)]; }
    // The font that draws c: preferred when it can, else the first that can; -1 when none can.
    int fontFor(char32_t c, int preferred) const;

private:
    CaptionFonts();

    std::vector<CaptionFont> m_fonts;
};

} // namespace qm
