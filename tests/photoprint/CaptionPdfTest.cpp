/*
 * Checks how the written PDF embeds caption fonts. Forty Cyrillic names and one Japanese name fill
 * two contact pages and must draw from exactly two fonts, each written once and shared by both
 * pages as a Type0 font with Identity-H encoding. Each embedded TrueType subset is opened with
 * FreeType to confirm it holds only the used glyphs, glyph 0 and their composite parts, and that
 * the widths in the PDF match the glyph advances.
 */
#include "photoprint/CaptionPdfFixture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <set>

namespace qm {
namespace {

QByteArray bytesOf(QPDFObjectHandle stream)
{
    // Generalized decoding undoes the stream's filters, so the bytes are the raw font program or
    // map.
    const auto data = stream.getStreamData(qpdf_dl_generalized);
    return QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
}

TEST_F(CaptionPdfTest, EachFontIsOneSubsetForTheWholeDocumentThatFreeTypeReads)
{
    std::vector<QByteArray> names;
    for (int i = 10; i < 50; ++i) // two pages
        names.push_back(QStringLiteral("Отпуск на море %1.jpg").arg(i).toUtf8());
    names.push_back(QStringLiteral("東京 %1.jpg").arg(1).toUtf8());
    const PhotoJob job = contactSheet(names);
    ASSERT_EQ(job.document.pages.size(), 2u);
    std::map<int, std::set<unsigned>> used;
    for (const PdfPage& page : job.document.pages)
        for (const PdfText& text : page.texts)
            for (const CaptionRun& run : text.caption.runs)
                for (const CaptionGlyph& glyph : run.glyphs)
                    used[run.font].insert(glyph.glyph);
    // The caption runs draw from exactly two font numbers across both pages. used records which
    // glyph ids each font number needs.
    ASSERT_EQ(used.size(), 2u);

    QPDF pdf;
    pdf.processFile(write(job.document).constData());
    // Resource names: "/F" and the caption font's number.
    std::map<int, std::set<QPDFObjGen>> objects;
    std::map<int, QPDFObjectHandle> fonts;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
        for (auto [name, font] : page.getObjectHandle().getKey("/Resources").getKey("/Font").ditems()) {
            // The name after its two leading characters ("/F") is the caption font number.
            // Collecting object ids per number across pages would reveal a font written once per
            // page.
            objects[std::stoi(name.substr(2))].insert(font.getObjGen());
            fonts[std::stoi(name.substr(2))] = font;
        }
    ASSERT_EQ(fonts.size(), 2u);

    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (auto& [number, font] : fonts) {
        EXPECT_EQ(objects[number].size(), 1u); // the same font on both pages
        EXPECT_EQ(font.getKey("/Subtype").getName(), "/Type0");
        EXPECT_EQ(font.getKey("/Encoding").getName(), "/Identity-H");
        EXPECT_TRUE(font.getKey("/ToUnicode").isStream());
        QPDFObjectHandle cidFont = font.getKey("/DescendantFonts").getArrayItem(0);
        EXPECT_EQ(cidFont.getKey("/Subtype").getName(), "/CIDFontType2");
        const QByteArray program = bytesOf(cidFont.getKey("/FontDescriptor").getKey("/FontFile2"));
        const QByteArray cidToGid = bytesOf(cidFont.getKey("/CIDToGIDMap"));
        QPDFObjectHandle widths = cidFont.getKey("/W").getArrayItem(1);

        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(program.constData()), program.size(), 0,
                                     &face),
                  0);
        // Every glyph a caption uses, the missing-glyph box and the parts that composite glyphs are
        // made of; nothing else.
        std::set<unsigned> mapped;
        std::set<unsigned> reached;
        std::vector<unsigned> toVisit;
        // The CID-to-glyph map holds two big-endian bytes per code. Code 0 is skipped, so mapped
        // holds only the glyphs that caption codes reach.
        for (int code = 1; 2 * code + 1 < cidToGid.size(); ++code)
            toVisit.push_back(uchar(cidToGid[2 * code]) << 8 | uchar(cidToGid[2 * code + 1]));
        mapped.insert(toVisit.begin(), toVisit.end());
        // Glyph 0, the missing-glyph box, must be in the subset, but it is not counted among the
        // mapped glyphs.
        toVisit.push_back(0);
        while (!toVisit.empty()) {
            const unsigned glyph = toVisit.back();
            toVisit.pop_back();
            if (!reached.insert(glyph).second)
                continue;
            // FT_LOAD_NO_RECURSE keeps a composite glyph's format, so its parts can be listed and
            // pushed for the walk.
            ASSERT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_RECURSE | FT_LOAD_NO_SCALE), 0);
            if (face->glyph->format != FT_GLYPH_FORMAT_COMPOSITE)
                continue;
            for (FT_UInt part = 0; part < face->glyph->num_subglyphs; ++part) {
                FT_Int index = 0, arg1 = 0, arg2 = 0;
                FT_UInt flags = 0;
                FT_Matrix matrix;
                ASSERT_EQ(FT_Get_SubGlyph_Info(face->glyph, part, &index, &flags, &arg1, &arg2, &matrix), 0);
                toVisit.push_back(unsigned(index));
            }
        }
        // One code per distinct glyph the captions use, with no spare codes.
        EXPECT_EQ(mapped.size(), used[number].size());
        // Every glyph in the subset was reached from a code, from glyph 0 or as a composite part,
        // so nothing unused was left in.
        EXPECT_EQ(size_t(face->num_glyphs), reached.size());
        // Each code's width is its glyph's width in the subset, and every code but the space's draws.
        ASSERT_EQ(cidToGid.size(), 2 * (widths.getArrayNItems() + 1));
        for (int code = 1; code <= widths.getArrayNItems(); ++code) {
            const unsigned glyph = uchar(cidToGid[2 * code]) << 8 | uchar(cidToGid[2 * code + 1]);
            ASSERT_LT(glyph, unsigned(face->num_glyphs));
            ASSERT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE), 0);
            // PDF widths are thousandths of an em. For example, an advance of 1229 units at 2048
            // units per em gives 600.1.
            EXPECT_NEAR(face->glyph->advance.x * 1000.0 / face->units_per_EM,
                        widths.getArrayItem(code - 1).getNumericValue(), 0.01);
            // A glyph with no outline points passes only if it is narrower than half an em, which
            // lets the space through while catching emptied glyphs.
            EXPECT_TRUE(face->glyph->outline.n_points > 0 || face->glyph->advance.x < face->units_per_EM / 2)
                << "code " << code;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

} // namespace
} // namespace qm
