#include "photoprint/PrinterPaper.h"
#include "photoprint/PageLayout.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// A photo printer's list as a print server gives it: A4 with uneven margins, Letter, 4 x 6 in with
// a borderless variant (its default), and 10 x 15 cm only borderless.
PrinterPapers photoPrinter()
{
    PrinterPapers printer;
    printer.media = {
        {"iso_a4_210x297mm", "A4", 21000, 29700, 300, 1200, 300, 500},
        {"na_letter_8.5x11in", "US Letter", 21590, 27940, 635, 635, 635, 635},
        {"na_index-4x6_4x6in", "4 x 6", 10160, 15240, 300, 300, 300, 300},
        {"na_index-4x6_4x6in.borderless", "4 x 6 (Borderless)", 10160, 15240, 0, 0, 0, 0},
        {"om_small-photo_100x150mm", "10 x 15 cm", 10000, 15000, 0, 0, 0, 0},
        {"bad", "", 0, 15000, 0, 0, 0, 0},
    };
    printer.defaultMedia = "na_index-4x6_4x6in.borderless";
    return printer;
}

TEST(PrinterPaperTest, EachSizeIsOnePaperWithThePrintersMarginsAndItsDefaultFirst)
{
    const std::vector<Paper> papers = papersOfPrinter(photoPrinter());
    struct Expected {
        const char* name;
        double widthMm, heightMm;
        double leftMm, topMm, rightMm, bottomMm;
        const char* media;
        const char* borderlessMedia; // "" when the printer has no borderless variant
        bool borderless;
        bool inches;
    };
    const Expected expected[] = {
        {"4 x 6", 101.6, 152.4, 3, 3, 3, 3, "na_index-4x6_4x6in", "na_index-4x6_4x6in.borderless", true, true},
        {"A4", 210, 297, 3, 5, 3, 12, "iso_a4_210x297mm", "", false, false},
        {"US Letter", 215.9, 279.4, 6.35, 6.35, 6.35, 6.35, "na_letter_8.5x11in", "", false, true},
        {"10 x 15 cm, borderless", 100, 150, 0, 0, 0, 0, "om_small-photo_100x150mm", "om_small-photo_100x150mm", true,
         false},
    };
    ASSERT_EQ(papers.size(), std::size(expected));
    for (size_t i = 0; i < papers.size(); ++i) {
        const Paper& p = papers[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(p.name, QString::fromLatin1(e.name));
        EXPECT_NEAR(p.size.width() / pointsPerMm, e.widthMm, 1e-9);
        EXPECT_NEAR(p.size.height() / pointsPerMm, e.heightMm, 1e-9);
        EXPECT_NEAR(p.margins.left() / pointsPerMm, e.leftMm, 1e-9);
        EXPECT_NEAR(p.margins.top() / pointsPerMm, e.topMm, 1e-9);
        EXPECT_NEAR(p.margins.right() / pointsPerMm, e.rightMm, 1e-9);
        EXPECT_NEAR(p.margins.bottom() / pointsPerMm, e.bottomMm, 1e-9);
        EXPECT_EQ(p.media, QString::fromLatin1(e.media));
        EXPECT_EQ(p.borderlessMedia, QString::fromLatin1(e.borderlessMedia));
        EXPECT_EQ(p.borderless, e.borderless);
        EXPECT_EQ(paperInInches(p), e.inches);
    }
    EXPECT_TRUE(papersOfPrinter(PrinterPapers{}).empty());
}

// How many frames of a layout a paper holds under each margin choice: a frame the size of the
// paper only borderless, and several-up frames 3 mm apart where the paper leaves room for it.
struct MarginCase {
    const char* paper;
    const char* layout;
    MarginChoice margins;
    double customMm;
    int frames;
    double gapMm; // between the first two frames; -1 when there is one frame
};

void PrintTo(const MarginCase& c, std::ostream* out)
{
    *out << c.layout << " on " << c.paper << " margins " << static_cast<int>(c.margins) << " " << c.customMm;
}

class MarginsTest : public ::testing::TestWithParam<MarginCase> {};

TEST_P(MarginsTest, OfferTheFramesThatFitAndKeepTheirGap)
{
    const MarginCase& c = GetParam();
    const Paper paper = *paperNamed(QString::fromLatin1(c.paper));
    const Sheet sheet = sheetFor(paper, false, marginsFor(paper, c.margins, c.customMm * pointsPerMm));
    const std::vector<FrameSlot> slots = framesOnSheet(*layoutNamed(QString::fromLatin1(c.layout)), sheet);
    ASSERT_EQ(static_cast<int>(slots.size()), c.frames);
    if (c.frames == 1 && c.margins == MarginChoice::Borderless) {
        EXPECT_TRUE(sheet.printable.contains(slots[0].frame));
    }
    if (c.gapMm >= 0) {
        const QRectF a = slots[0].frame, b = slots[1].frame;
        const double gap = b.left() > a.right() - 1e-6 ? b.left() - a.right() : a.top() - b.bottom();
        EXPECT_NEAR(gap / pointsPerMm, c.gapMm, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Papers, MarginsTest,
    ::testing::Values(MarginCase{"10 x 15 cm", "10x15", MarginChoice::Printer, 0, 0, -1},
                      MarginCase{"10 x 15 cm", "10x15", MarginChoice::Borderless, 0, 1, -1},
                      MarginCase{"4 x 6 in", "4x6", MarginChoice::Borderless, 0, 1, -1},
                      MarginCase{"13 x 18 cm", "13x18", MarginChoice::Borderless, 0, 1, -1},
                      MarginCase{"A4", "20x25", MarginChoice::Printer, 0, 0, -1},
                      MarginCase{"A4", "20x25", MarginChoice::Custom, 3, 1, -1},
                      MarginCase{"A4", "20x25", MarginChoice::Borderless, 0, 1, -1},
                      // Two 4 x 6 in on Letter: touching within the quarter inch, 3 mm apart borderless.
                      MarginCase{"Letter", "4x6", MarginChoice::Printer, 0, 2, 0},
                      MarginCase{"Letter", "4x6", MarginChoice::Borderless, 0, 2, 3},
                      MarginCase{"A4", "10x15", MarginChoice::Printer, 0, 2, 3},
                      MarginCase{"A4", "9x13", MarginChoice::Custom, 39, 2, 3}),
    [](const ::testing::TestParamInfo<MarginCase>& info) { return "Case" + std::to_string(info.index); });

TEST(PaperTest, ALandscapeSheetTurnsThePrintersMarginsWithIt)
{
    Paper paper = *paperNamed(QStringLiteral("A4"));
    const QMarginsF m(1, 2, 3, 4); // left, top, right, bottom of the portrait sheet
    const Sheet portrait = sheetFor(paper, false, m);
    EXPECT_EQ(portrait.printable, QRectF(1, 4, paper.size.width() - 4, paper.size.height() - 6));
    // Printed turned anticlockwise: the page's top along the paper's left edge, its left along the bottom.
    const Sheet landscape = sheetFor(paper, true, m);
    EXPECT_EQ(landscape.size, paper.size.transposed());
    EXPECT_EQ(landscape.printable, QRectF(4, 3, paper.size.height() - 6, paper.size.width() - 4));
    paper.margins = m;
    EXPECT_EQ(sheetFor(paper, false).printable, portrait.printable);
    EXPECT_EQ(marginsFor(paper, MarginChoice::Borderless, 9), QMarginsF());
    EXPECT_EQ(marginsFor(paper, MarginChoice::Custom, 9), QMarginsF(9, 9, 9, 9));
    EXPECT_EQ(marginsFor(paper, MarginChoice::Printer, 9), m);
}

} // namespace
} // namespace qm
