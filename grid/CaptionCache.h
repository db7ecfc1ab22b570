#pragma once
// File-name captions laid out once: cut with an ellipsis to the caption width and kept per catalogue
// index, so repainting a cell draws prepared glyphs instead of laying its text out again.
#include <QFont>
#include <QStaticText>

#include <unordered_map>

namespace qm {

class CaptionCache {
public:
    // The caption of a file name (bytes shown as UTF-8) for a strip of the given width in font; made
    // again when either changed.
    const QStaticText& caption(qint64 index, const QByteArray& fileName, int width, const QFont& font);
    void clear() { m_captions.clear(); }

private:
    struct Entry {
        int width = -1;
        QFont font;
        QStaticText text;
    };
    std::unordered_map<qint64, Entry> m_captions;
};

} // namespace qm
