#pragma once
// The fonts captions are drawn in: the system's outline fonts in fontconfig's sans-serif order,
// DejaVu Sans first, each kept only where it draws characters the fonts before it cannot. Read once
// per process and never changed after but for fonts dropped as unusable (flags every thread may
// read and set), so every thread may use them; only the font code of this folder includes this
// header.
#include <hb.h>

#include <QByteArray>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <memory>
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

    // How many fonts there are; the first usable one also draws the missing-glyph box for
    // characters none draws.
    int count() const { return static_cast<int>(m_fonts.size()); }
    const CaptionFont& font(int n) const { return m_fonts[static_cast<size_t>(n)]; }
    // The usable font that draws c: preferred when it can, else the first that can; -1 when none
    // can. usable is by font number, as usable() gives it.
    int fontFor(char32_t c, int preferred, const std::vector<bool>& usable) const;

    // Which fonts captions may be drawn in, by number: every one not dropped.
    std::vector<bool> usable() const;
    // Drops font n from every caption shaped from now on, on any thread: the PDF cannot embed it.
    void drop(int n);

private:
    CaptionFonts();

    std::vector<CaptionFont> m_fonts;
    std::unique_ptr<std::atomic<bool>[]> m_dropped; // one a font; relaxed: each flag stands alone
};

} // namespace qm
