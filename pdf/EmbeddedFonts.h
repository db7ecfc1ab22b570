#pragma once
// The caption fonts of one document as the PDF holds them: each a Type 0 font (Identity-H) over a
// TrueType CIDFont subset to the glyphs the captions use. Every glyph gets a code of its own for
// each text it stands for, so the /ToUnicode map gives a reader each caption's characters back.
#include "pdf/PdfDocument.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qm {

class EmbeddedFonts {
public:
    // Collects the glyphs of every caption of the document and makes each font's subset before any
    // picture is written. A font that cannot be subset is dropped (see DrawnCaption), never the
    // job. Throws PdfError when a font would need more codes than it has. A document without
    // captions starts no font machinery.
    explicit EmbeddedFonts(const PdfDocument& document);

    // Gives each font the number of its font dictionary, which pages refer to.
    void numberFonts(const std::function<int()>& next);

    // The page's /Font resources: the fonts its captions use.
    std::string resourcesOf(const PdfPage& page) const;

    // The content-stream operators that draw a caption, in the fonts embedded.
    std::string show(const PdfText& text) const;

    // The objects of every font, numbered by next after the font dictionaries: subset font
    // programs, descriptors, widths, character maps.
    std::vector<std::pair<int, std::string>> objects(const std::function<int()>& next) const;

private:
    struct Used {
        int object = 0;
        // Codes from 1 on, each a glyph and the text it stands for.
        std::vector<std::pair<unsigned, QString>> codes;
        std::map<std::pair<unsigned, QString>, int> codeOf;
        QByteArray program;                    // the subset font program
        std::map<unsigned, unsigned> newGlyph; // where each glyph went in it
    };
    void collect(const CaptionText& caption);
    int codeOf(int font, const CaptionGlyph& glyph) const;

    std::map<int, Used> m_fonts;
    std::vector<bool> m_usable; // the fonts captions are drawn in, by number
};

} // namespace qm
