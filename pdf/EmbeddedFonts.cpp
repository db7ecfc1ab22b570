/*
 * Builds a PDF's embedded caption fonts. The constructor walks every caption as drawnCaption draws
 * it and gives each distinct glyph-and-text pair of each font a two-byte code. It then subsets
 * every font with HarfBuzz, dropping those that fail and repeating. numberFonts must run before
 * resourcesOf, show and objects, which read each font's dictionary number; all of them call
 * drawnCaption with the same usable list, so they see the same runs. objects writes, per font, a
 * Type 0 dictionary, its CIDFont, descriptor, subset program, ToUnicode map and CIDToGIDMap.
 */
#include "pdf/EmbeddedFonts.h"

#include "pdf/CaptionFonts.h"
#include "pdf/DrawnCaption.h"
#include "pdf/PdfSink.h"
#include "pdf/PdfSyntax.h"

#include <QCryptographicHash>

#include <hb-ot.h>
#include <hb-subset.h>

#include <cmath>
#include <cstdio>
#include <optional>

namespace qm {

namespace {

// The longest text one code stands for in the /ToUnicode map, in UTF-16 units.
constexpr qsizetype MaxUnicodeUnits = 62;

// Four uppercase hex digits, zero-padded: code 10 gives 000A.
std::string hexCode(int code)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", code);
    return text;
}

// Each UTF-16 unit becomes four hex digits, so a character beyond the BMP comes out as its
// surrogate pair: 'A' gives 0041.
std::string hexUtf16(const QString& text)
{
    std::string out;
    for (const QChar c : text)
        out += hexCode(c.unicode());
    return out;
}

// zlib's format, which /FlateDecode reads: Qt's compressed form less its four-byte length.
std::string deflated(const QByteArray& data) { return qCompress(data, 9).mid(4).toStdString(); }

// /Length is the compressed size; the caller's entries, such as " /Length1 …", start with their
// own space and go inside the same dictionary.
std::string flateStream(const std::string& dictionary, const QByteArray& data)
{
    const std::string packed = deflated(data);
    return "<< /Filter /FlateDecode /Length " + std::to_string(packed.size()) + dictionary + " >>\nstream\n" + packed +
           "\nendstream\n";
}

// The subset font program and where each of the font's glyphs went in it.
struct Subset {
    QByteArray program;
    // Keyed by glyph number in the original font; only glyphs listed in codes get an entry.
    std::map<unsigned, unsigned> newGlyph;
};

// Nothing when the subsetter cannot take the font (its tables are damaged, or memory ran out).
std::optional<Subset> subsetOf(const CaptionFont& font, const std::vector<std::pair<unsigned, QString>>& codes)
{
    Subset subset;
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input)
        return std::nullopt;
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    // Glyph 0 is kept in every subset so that the missing-glyph box stays at glyph 0.
    hb_set_add(glyphs, 0);
    for (const auto& code : codes)
        hb_set_add(glyphs, code.first);
    // A PDF reader takes glyphs by number: no shaping tables, character map or hinting needed;
    // the missing-glyph box keeps its outline.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
                               HB_TAG('B', 'A', 'S', 'E'), HB_TAG('J', 'S', 'T', 'F'), HB_TAG('M', 'A', 'T', 'H'),
                               HB_TAG('k', 'e', 'r', 'n'), HB_TAG('f', 'v', 'a', 'r'), HB_TAG('g', 'v', 'a', 'r'),
                               HB_TAG('a', 'v', 'a', 'r'), HB_TAG('H', 'V', 'A', 'R'), HB_TAG('M', 'V', 'A', 'R'),
                               HB_TAG('S', 'T', 'A', 'T'), HB_TAG('D', 'S', 'I', 'G'), HB_TAG('c', 'v', 'a', 'r'),
                               HB_TAG('F', 'F', 'T', 'M')})
        hb_set_add(dropped, tag);
    // The input is freed right after the plan is attempted, so neither the success nor the failure
    // path keeps it.
    hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(font.face, input);
    hb_subset_input_destroy(input);
    // A failed plan and a failed execution leave through the same exit.
    hb_face_t* face = plan ? hb_subset_plan_execute_or_fail(plan) : nullptr;
    if (!face) {
        hb_subset_plan_destroy(plan);
        return std::nullopt;
    }
    // Read while the plan still exists, since the mapping comes from it.
    const hb_map_t* mapping = hb_subset_plan_old_to_new_glyph_mapping(plan);
    for (const auto& code : codes)
        subset.newGlyph[code.first] = hb_map_get(mapping, code.first);
    hb_blob_t* blob = hb_face_reference_blob(face);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    // The bytes are copied into the QByteArray before the blob and face are released.
    subset.program = QByteArray(data, static_cast<qsizetype>(length));
    hb_blob_destroy(blob);
    hb_face_destroy(face);
    hb_subset_plan_destroy(plan);
    return subset;
}

// Six capitals naming the subset, the same for the same glyphs of the same font.
std::string subsetTag(const CaptionFont& font, const std::vector<std::pair<unsigned, QString>>& codes)
{
    // MD5 over the font file and each code's glyph number and text, each entry ended by a zero
    // byte.
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(font.file);
    for (const auto& code : codes)
        hash.addData(QByteArray::number(code.first) + code.second.toUtf8() + '\0');
    const QByteArray digest = hash.result();
    std::string tag;
    // Each of the first six digest bytes, modulo 26, picks a letter: byte 200 gives 200 % 26 = 18,
    // which is 'S'.
    for (int i = 0; i < 6; ++i)
        tag += static_cast<char>('A' + static_cast<unsigned char>(digest[i]) % 26);
    return tag;
}

std::string toUnicodeCMap(const std::vector<std::pair<unsigned, QString>>& codes)
{
    std::string entries;
    // Entries are grouped into bfchar blocks of at most 100, the most one block may hold; a block
    // closes at 100 and at the end.
    int inBlock = 0;
    std::string block;
    const auto closeBlock = [&] {
        if (inBlock > 0)
            entries += std::to_string(inBlock) + " beginbfchar\n" + block + "endbfchar\n";
        block.clear();
        inBlock = 0;
    };
    for (size_t i = 0; i < codes.size(); ++i) {
        // A glyph with no text, a cluster's later glyph, gets no entry, so its code maps to no
        // characters.
        if (codes[i].second.isEmpty())
            continue;
        // Readers take at most a few dozen units per entry (poppler reads 62): a cluster of more,
        // only a name stacked with marks, gives its first ones, never a broken map.
        QString text = codes[i].second.left(MaxUnicodeUnits);
        // Cutting at 62 units must not split a surrogate pair, so a trailing high surrogate is
        // removed, leaving 61.
        if (text.size() == MaxUnicodeUnits && text.back().isHighSurrogate())
            text.chop(1);
        // Code i + 1 is the code collect gave the pair at index i, since codes start at 1.
        block += '<' + hexCode(static_cast<int>(i + 1)) + "> <" + hexUtf16(text) + ">\n";
        if (++inBlock == 100)
            closeBlock();
    }
    closeBlock();
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
           entries + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// In thousandths of an em, the unit of PDF widths: an advance of 1024 with unitsPerEm 2048 gives
// 500.
double advanceOf(const CaptionFont& font, unsigned glyph)
{
    return hb_font_get_glyph_h_advance(font.font, glyph) * 1000.0 / font.unitsPerEm;
}

double scaled(const CaptionFont& font, hb_position_t units) { return units * 1000.0 / font.unitsPerEm; }

std::string bboxOf(const CaptionFont& font)
{
    // The font header holds the box around every glyph as four 16-bit signed numbers from byte 36.
    hb_blob_t* head = hb_face_reference_table(font.face, HB_TAG('h', 'e', 'a', 'd'));
    unsigned length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(hb_blob_get_data(head, &length));
    // Kept when the head table is missing or shorter than the 44 bytes that the four numbers end
    // at.
    std::string box = "[0 0 1000 1000]";
    if (length >= 44) {
        // Big-endian, as the table stores it; the cast to int16_t makes values above 0x7FFF
        // negative.
        const auto at = [&](int offset) { return static_cast<int16_t>(data[offset] << 8 | data[offset + 1]); };
        box = '[' + pdfNumber(scaled(font, at(36))) + ' ' + pdfNumber(scaled(font, at(38))) + ' ' +
              pdfNumber(scaled(font, at(40))) + ' ' + pdfNumber(scaled(font, at(42))) + ']';
    }
    hb_blob_destroy(head);
    return box;
}

hb_position_t metric(const CaptionFont& font, hb_ot_metrics_tag_t tag, hb_position_t otherwise)
{
    hb_position_t value = otherwise;
    // When the font lacks the metric, the given value is returned instead.
    return hb_ot_metrics_get_position(font.font, tag, &value) ? value : otherwise;
}

} // namespace

EmbeddedFonts::EmbeddedFonts(const PdfDocument& document)
{
    // Pointers into document; an empty list returns before CaptionFonts::shared() is ever called.
    std::vector<const PdfText*> texts;
    for (const PdfPage& page : document.pages)
        for (const PdfText& text : page.texts)
            texts.push_back(&text);
    if (texts.empty())
        return;
    CaptionFonts& fonts = CaptionFonts::shared();
    // A copy, so it must be cleared alongside fonts.drop to stay in step.
    m_usable = fonts.usable();
    // A font the subsetter cannot take is dropped and the captions it drew are fitted again in the
    // others, whose subsets then take more glyphs: made again until every subset is made. Each
    // round drops a font, so there are at most as many rounds as fonts.
    for (bool dropped = true; dropped;) {
        dropped = false;
        // Cleared each round, so codes are gathered afresh from captions refitted without the
        // dropped fonts.
        m_fonts.clear();
        for (const PdfText* text : texts)
            collect(drawnCaption(*text, m_usable).caption);
        for (auto& [number, used] : m_fonts) {
            std::optional<Subset> subset = subsetOf(fonts.font(number), used.codes);
            // A failing font is marked, and the loop goes on, so several fonts can drop in one
            // round.
            if (!subset) {
                fonts.drop(number);
                // Keeps this object's later drawnCaption calls on the same fonts as the next
                // round.
                m_usable[static_cast<size_t>(number)] = false;
                dropped = true;
                continue;
            }
            used.program = std::move(subset->program);
            used.newGlyph = std::move(subset->newGlyph);
        }
    }
}

void EmbeddedFonts::collect(const CaptionText& caption)
{
    for (const CaptionRun& run : caption.runs) {
        // operator[] creates a font's entry on first use, so m_fonts ends up with just the fonts
        // the runs use.
        Used& used = m_fonts[run.font];
        for (const CaptionGlyph& glyph : run.glyphs) {
            const auto key = std::make_pair(glyph.glyph, glyph.text);
            // A pair already seen keeps its first code; a new one takes the next number, so the
            // first pair gets 1.
            if (!used.codeOf.emplace(key, static_cast<int>(used.codes.size() + 1)).second)
                continue;
            // Codes are two bytes.
            if (used.codes.size() == 0xFFFE)
                throw PdfError("The captions hold more different characters than a font can take");
            used.codes.push_back(key);
        }
    }
}

void EmbeddedFonts::numberFonts(const std::function<int()>& next)
{
    // Numbered in font-number order, since m_fonts is a map; objects writes each Type 0 dictionary
    // under this number.
    for (auto& [font, used] : m_fonts)
        used.object = next();
}

std::string EmbeddedFonts::resourcesOf(const PdfPage& page) const
{
    // A map, so each font appears once and the names come sorted by font number.
    std::map<int, int> fonts;
    for (const PdfText& text : page.texts)
        for (const CaptionRun& run : drawnCaption(text, m_usable).caption.runs)
            fonts[run.font] = m_fonts.at(run.font).object;
    std::string resources;
    for (const auto& [font, object] : fonts)
        resources += "/F" + std::to_string(font) + ' ' + std::to_string(object) + " 0 R ";
    return resources;
}

int EmbeddedFonts::codeOf(int font, const CaptionGlyph& glyph) const
{
    // at() throws for a pair that was never collected; show passes only glyphs of captions the
    // constructor saw.
    return m_fonts.at(font).codeOf.at(std::make_pair(glyph.glyph, glyph.text));
}

std::string EmbeddedFonts::show(const PdfText& planned) const
{
    // Refitted here too, so the glyphs shown are exactly those collected and subset.
    const PdfText text = drawnCaption(planned, m_usable);
    const CaptionFonts& fonts = CaptionFonts::shared();
    std::string out = "BT\n" + pdfNumber(text.baseline.x()) + ' ' + pdfNumber(text.baseline.y()) + " Td\n";
    // The current Ts value, carried across runs; it changes only when a glyph's rise differs from
    // it by at least 0.0005 points.
    double rise = 0;
    for (const CaptionRun& run : text.caption.runs) {
        const CaptionFont& font = fonts.font(run.font);
        out += "/F" + std::to_string(run.font) + ' ' + pdfNumber(text.size) + " Tf\n";
        // Each glyph moves the pen by its width in the font; the numbers between them (thousandths
        // of the size, leftwards) add its offset and what the shaping changed of its advance.
        std::string shown;
        // Pen correction in thousandths of the size still to be written; TJ numbers move the pen
        // left, hence the negated value.
        double adjust = 0;
        const auto flushAdjust = [&] {
            if (std::abs(adjust) >= 0.0005)
                shown += ' ' + pdfNumber(-adjust) + ' ';
            adjust = 0;
        };
        for (const CaptionGlyph& glyph : run.glyphs) {
            const double glyphRise = glyph.yOffset * text.size;
            // Ts applies to whole show operations, so a new rise ends the current TJ array, after
            // the pending adjustment has gone into it.
            if (std::abs(glyphRise - rise) >= 0.0005) {
                flushAdjust();
                if (!shown.empty())
                    out += '[' + shown + "] TJ\n";
                shown.clear();
                rise = glyphRise;
                out += pdfNumber(rise) + " Ts\n";
            }
            // The offset is applied before the glyph: with xOffset 0.1 em, adjust becomes 100 and
            // is written as -100, moving the glyph 0.1 em right.
            adjust += glyph.xOffset * 1000;
            flushAdjust();
            shown += '<' + hexCode(codeOf(run.font, glyph)) + '>';
            // Then the offset is undone and the shaped advance replaces the font's width: an
            // advance of 0.55 em, xOffset 0.1 and width 500 give 450 - 500 = -50.
            adjust += (glyph.advance - glyph.xOffset) * 1000 - advanceOf(font, glyph.glyph);
        }
        flushAdjust();
        if (!shown.empty())
            out += '[' + shown + "] TJ\n";
    }
    // Resets the rise so that later content is not raised.
    if (rise != 0)
        out += "0 Ts\n";
    return out + "ET\n";
}

std::vector<std::pair<int, std::string>> EmbeddedFonts::objects(const std::function<int()>& next) const
{
    std::vector<std::pair<int, std::string>> objects;
    if (m_fonts.empty())
        return objects;
    const CaptionFonts& fonts = CaptionFonts::shared();
    for (const auto& [number, used] : m_fonts) {
        const CaptionFont& font = fonts.font(number);
        // A subset font's name is a six-letter tag, a plus sign and the PostScript name.
        const std::string name = '/' + subsetTag(font, used.codes) + '+' + font.postScriptName.toStdString();
        // Five more objects per font, drawn from next after the dictionary numbers that
        // numberFonts gave.
        const int descendant = next();
        const int descriptor = next();
        const int program = next();
        const int toUnicode = next();
        const int cidToGid = next();
        std::string widths;
        QByteArray gids(2, '\0'); // code 0 is not used: the missing-glyph box
        // Both follow code order: /W [1 [...]] gives code n the n-th width, and code n's glyph
        // sits big-endian at byte 2n of the map.
        for (const auto& [glyph, text] : used.codes) {
            widths += pdfNumber(advanceOf(font, glyph)) + ' ';
            const unsigned newGlyph = used.newGlyph.at(glyph);
            gids += static_cast<char>(newGlyph >> 8);
            gids += static_cast<char>(newGlyph & 0xFF);
        }
        // Without an ascender metric, four fifths of the em: 1638 units when unitsPerEm is 2048.
        const hb_position_t ascent = metric(font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, font.unitsPerEm * 4 / 5);
        objects.emplace_back(used.object, "<< /Type /Font /Subtype /Type0 /BaseFont " + name +
                                              " /Encoding /Identity-H /DescendantFonts [" + std::to_string(descendant) +
                                              " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>\n");
        objects.emplace_back(descendant,
                             "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
                                 " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                 " /FontDescriptor " +
                                 std::to_string(descriptor) + " 0 R /W [1 [" + widths + "]] /CIDToGIDMap " +
                                 std::to_string(cidToGid) + " 0 R >>\n");
        // Flags 4 marks the font symbolic; CapHeight falls back to the ascent.
        objects.emplace_back(
            descriptor,
            "<< /Type /FontDescriptor /FontName " + name + " /Flags 4 /FontBBox " + bboxOf(font) +
                " /ItalicAngle 0 /Ascent " + pdfNumber(scaled(font, ascent)) + " /Descent " +
                pdfNumber(scaled(font, metric(font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, -font.unitsPerEm / 5))) +
                " /CapHeight " + pdfNumber(scaled(font, metric(font, HB_OT_METRICS_TAG_CAP_HEIGHT, ascent))) +
                " /StemV 80 /FontFile2 " + std::to_string(program) + " 0 R >>\n");
        // /Length1 gives the program's uncompressed length.
        objects.emplace_back(program, flateStream(" /Length1 " + std::to_string(used.program.size()), used.program));
        objects.emplace_back(toUnicode, flateStream("", QByteArray::fromStdString(toUnicodeCMap(used.codes))));
        // Maps each code to its glyph number in the subset, not in the original font.
        objects.emplace_back(cidToGid, flateStream("", gids));
    }
    return objects;
}

} // namespace qm
