/*
 * Checks how named papers and layouts become sheets and frame grids. Each case builds a Sheet with
 * sheetFor from a named paper, then hands it to framesOnSheet with a layout. framesOnSheet must
 * place the expected number of frames inside the printable area, upright or turned, centred, and
 * filled in reading order. Frame sizes, whether named or parsed from text, must come out exact in
 * points, and a layout is re-expressed in its paper's unit. The default paper follows the locale.
 */
#include "photoprint/PageLayout.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace qm {
namespace {

// One row of the parameter table below.
struct LayoutCase {
    const char* paper;
    bool landscape;
    const char* layout;
    int frames;  // 0: not offered on that paper
    bool turned; // the frames stand turned by a quarter
};

// gtest prints the parameter with this in failure messages, instead of dumping the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.layout << " on " << c.paper << (c.landscape ? " landscape" : "");
}

class PageLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PageLayoutTest, PlacesAsManyFramesAsFitWithinTheMarginsInACentredGrid)
{
    const LayoutCase& c = GetParam();
    const Sheet sheet = sheetFor(*paperNamed(QString::fromLatin1(c.paper)), c.landscape);
    const PageLayout layout = *layoutNamed(QString::fromLatin1(c.layout));
    const std::vector<FrameSlot> slots = framesOnSheet(layout, sheet);
    ASSERT_EQ(static_cast<int>(slots.size()), c.frames);
    // A layout not offered on this paper gives no slots, so there is nothing more to check.
    if (slots.empty())
        return;
    QRectF block;
    for (const FrameSlot& slot : slots) {
        // The 1e-6 slack keeps a frame edge that lands on the printable edge, give or take
        // rounding, from failing containment.
        EXPECT_TRUE(sheet.printable.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(slot.frame));
        // The bounding box of everything placed, captions included, is what must sit centred.
        block |= slot.frame | slot.caption;
        // Layouts with an empty frame size take their frame from the sheet, so there is no fixed
        // size to compare.
        if (!layout.frame.isEmpty()) {
            // Turned frames swap sides: 10x15 on portrait A4 is expected as 425.1969 wide by
            // 283.4646 high.
            const QSizeF expected = c.turned ? layout.frame.transposed() : layout.frame;
            EXPECT_NEAR(slot.frame.width(), expected.width(), 1e-6);
            EXPECT_NEAR(slot.frame.height(), expected.height(), 1e-6);
        }
    }
    // Centred within a point (a contact sheet's cells keep a little padding above each picture).
    EXPECT_NEAR(block.center().x(), sheet.printable.center().x(), 1.0);
    EXPECT_NEAR(block.center().y(), sheet.printable.center().y(), 1.0);
    // Filled left to right, top to bottom: the second frame is right of the first or below it.
    if (slots.size() > 1) {
        const QRectF a = slots[0].frame, b = slots[1].frame;
        // Page y runs upwards, so a smaller top means the second frame starts the next row down.
        EXPECT_TRUE(b.left() > a.left() || b.top() < a.top());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Papers, PageLayoutTest,
    ::testing::Values(LayoutCase{"A4", false, "full", 1, false}, LayoutCase{"A4", false, "20x25", 0, false},
                      LayoutCase{"Letter", false, "20x25", 1, false}, LayoutCase{"A4", false, "13x18", 2, true},
                      LayoutCase{"A4", true, "13x18", 2, false}, LayoutCase{"A4", false, "10x15", 2, true},
                      LayoutCase{"A4", false, "9x13", 4, false}, LayoutCase{"A4", false, "wallet", 9, false},
                      LayoutCase{"A4", false, "contact", 35, false}, LayoutCase{"A5", false, "20x25", 0, false},
                      LayoutCase{"A5", false, "13x18", 1, false}, LayoutCase{"A5", false, "9x13", 2, true},
                      LayoutCase{"A3", false, "9x13", 4, false}, LayoutCase{"10x15cm", false, "13x18", 0, false},
                      LayoutCase{"10x15cm", false, "wallet", 2, true}, LayoutCase{"A4", false, "id-35x45", 30, false},
                      LayoutCase{"Letter", false, "id-35x45", 28, true},
                      LayoutCase{"10x15cm", false, "id-35x45", 4, false}, LayoutCase{"A4", false, "id-2x2", 15, false},
                      LayoutCase{"Letter", false, "id-2x2", 15, false}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        // Test names may hold only letters, digits and underscores, so "id-35x45" on "10x15cm"
        // becomes "id_35x45On10x15cm".
        std::string name =
            std::string(info.param.layout) + "On" + info.param.paper + (info.param.landscape ? "Landscape" : "");
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(PageLayoutSizesTest, IdPhotosAndCustomFramesAreTheirSizeExactlyWithTwoMillimetresBetween)
{
    const Sheet a4 = sheetFor(*paperNamed(QStringLiteral("A4")), false);
    const std::vector<FrameSlot> id = framesOnSheet(*layoutNamed(QStringLiteral("ID photo 35 x 45 mm")), a4);
    ASSERT_EQ(id.size(), 30u);
    // Points are millimetres times 72 / 25.4, so 35 mm gives 99.2126 and the 2 mm gap gives
    // 5.6693.
    EXPECT_NEAR(id[0].frame.width(), 99.2126, 0.0001);                     // 35 mm
    EXPECT_NEAR(id[0].frame.height(), 127.5591, 0.0001);                   // 45 mm
    EXPECT_NEAR(id[1].frame.left() - id[0].frame.right(), 5.6693, 0.0001); // 2 mm
    // id[5] lies in the row under id[0], and its bottom is this far under id[0]'s top.
    EXPECT_NEAR(id[0].frame.top() - id[5].frame.bottom(), 5.6693, 0.0001);

    struct SizeCase {
        const char* text;
        double width, height; // points; 0: refused
    };
    // A unit is required, and it may be any case and have spaces. Zero, negative, oversized and
    // non-numeric sizes are all refused.
    const SizeCase sizes[] = {
        {"60x90mm", 170.0787, 255.1181},
        {"6 x 9 cm", 170.0787, 255.1181},
        {"2x3IN", 144, 216},
        {"2.5x3.5in", 180, 252},
        {"60x90", 0, 0},
        {"0x90mm", 0, 0},
        {"3000x90mm", 0, 0},
        {"-6x9cm", 0, 0},
        {"axbmm", 0, 0},
    };
    for (const SizeCase& c : sizes) {
        const std::optional<QSizeF> size = frameSizeNamed(QString::fromLatin1(c.text));
        SCOPED_TRACE(c.text);
        ASSERT_EQ(size.has_value(), c.width > 0);
        if (size) {
            EXPECT_NEAR(size->width(), c.width, 0.0001);
            EXPECT_NEAR(size->height(), c.height, 0.0001);
        }
    }
    // 60 x 90 mm on A4: three by three, upright, as many as fit.
    const std::vector<FrameSlot> custom = framesOnSheet(customLayout(*frameSizeNamed(QStringLiteral("60x90mm"))), a4);
    // Three frames across take 3 × 170.08 + 2 × 5.67 = 521.6 pt, which fits A4's 559 pt printable
    // width. Four would not. Three rows take 776.7 of 806 pt.
    ASSERT_EQ(custom.size(), 9u);
    EXPECT_NEAR(custom[0].frame.width(), 170.0787, 0.0001);
    // The generated name is given back in millimetres, rounded from the points.
    EXPECT_EQ(customLayout(QSizeF(170.0787, 255.1181)).name, QStringLiteral("60 x 90 mm"));
}

TEST(PageLayoutSizesTest, EachPrintSizeIsExactInItsOwnUnitAndThePaperChoosesTheUnit)
{
    const struct {
        const char* layout;
        // Centimetre sizes convert through 72 / 2.54. Inch sizes are whole multiples of 72.
        double width, height; // points, portrait
    } sizes[] = {{"10x15", 283.4646, 425.1969}, {"4x6", 288, 432},  {"13x18", 368.5039, 510.2362}, {"5x7", 360, 504},
                 {"20x25", 566.9291, 708.6614}, {"8x10", 576, 720}, {"9x13", 255.1181, 368.5039},  {"3.5x5", 252, 360}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.layout);
        const PageLayout layout = *layoutNamed(QString::fromLatin1(c.layout));
        EXPECT_NEAR(layout.frame.width(), c.width, 0.0001);
        EXPECT_NEAR(layout.frame.height(), c.height, 0.0001);
    }
    const Paper letter = *paperNamed(QStringLiteral("Letter")), a4 = *paperNamed(QStringLiteral("A4"));
    // On inch paper a metric size maps to its inch counterpart, and the other way round. A size
    // already in the paper's unit, or one with no counterpart, keeps its keyword.
    EXPECT_EQ(layoutInUnitOf(*layoutNamed(QStringLiteral("10x15")), letter).keyword, QStringLiteral("4x6"));
    EXPECT_EQ(layoutInUnitOf(*layoutNamed(QStringLiteral("5x7")), a4).keyword, QStringLiteral("13x18"));
    EXPECT_EQ(layoutInUnitOf(*layoutNamed(QStringLiteral("10x15")), a4).keyword, QStringLiteral("10x15"));
    EXPECT_EQ(layoutInUnitOf(*layoutNamed(QStringLiteral("wallet")), a4).keyword, QStringLiteral("wallet"));
}

TEST(PaperTest, TheDefaultPaperFollowsTheLocalesMeasurement)
{
    // The United States measures in imperial units and gets Letter. Germany and the United Kingdom
    // get A4.
    EXPECT_EQ(defaultPaper(QLocale(QLocale::English, QLocale::UnitedStates)).name, QStringLiteral("Letter"));
    EXPECT_EQ(defaultPaper(QLocale(QLocale::German, QLocale::Germany)).name, QStringLiteral("A4"));
    EXPECT_EQ(defaultPaper(QLocale(QLocale::English, QLocale::UnitedKingdom)).name, QStringLiteral("A4"));
    // "a4" in lower case is found, so paper lookup ignores case. Landscape puts the 842 pt side
    // across.
    const Sheet a4 = sheetFor(*paperNamed(QStringLiteral("a4")), true);
    EXPECT_NEAR(a4.size.width(), 842, 0.5);
    // The printable area is inset 18 pt, a quarter inch, on every side.
    EXPECT_EQ(a4.printable, QRectF(18, 18, a4.size.width() - 36, a4.size.height() - 36));
    // An unknown paper name gives an empty optional rather than a fallback.
    EXPECT_FALSE(paperNamed(QStringLiteral("B5")).has_value());
}

} // namespace
} // namespace qm
