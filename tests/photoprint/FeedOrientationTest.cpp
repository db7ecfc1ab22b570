#include "photoprint/FeedOrientation.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Letter: a landscape page, 792 x 612, becomes the portrait sheet 612 x 792 it is fed as.
TEST(FeedOrientationTest, ALandscapePageLiesOnThePortraitSheetItsLeftEdgeAlongTheBottom)
{
    PdfPage page;
    page.size = QSizeF(792, 612);
    turnToFeedOrientation(page, QSizeF(612, 792));
    EXPECT_EQ(page.size, QSizeF(612, 792));
    // The page's corners, each onto the sheet's corner the landscape margins were laid out for:
    // its left edge along the sheet's bottom, its top along the sheet's left.
    const std::pair<QPointF, QPointF> corners[] = {
        {{0, 0}, {612, 0}},     // bottom left -> bottom right
        {{0, 612}, {0, 0}},     // top left -> bottom left
        {{792, 612}, {0, 792}}, // top right -> top left
        {{792, 0}, {612, 792}}, // bottom right -> top right
    };
    for (const auto& [on, sheet] : corners)
        EXPECT_EQ(page.drawing.map(on), sheet) << on.x() << "," << on.y();
}

TEST(FeedOrientationTest, PagesStandingAsThePaperIsFedStayAsTheyAre)
{
    // Page, paper as fed: the same way, square, a paper of unknown size (portrait).
    const std::pair<QSizeF, QSizeF> cases[] = {
        {{612, 792}, {612, 792}}, {{288, 288}, {288, 288}}, {{612, 792}, {}}, {{432, 288}, {432, 288}}};
    for (const auto& [size, paper] : cases) {
        PdfPage page;
        page.size = size;
        turnToFeedOrientation(page, paper);
        EXPECT_EQ(page.size, size);
        EXPECT_TRUE(page.drawing.isIdentity());
    }
}

// A paper the printer takes long edge first (a 6 x 4 in card): a portrait page is turned onto it
// the same way, its left edge along the sheet's bottom.
TEST(FeedOrientationTest, APortraitPageLiesOnAPaperFedLandscape)
{
    PdfPage page;
    page.size = QSizeF(288, 432);
    turnToFeedOrientation(page, QSizeF(432, 288));
    EXPECT_EQ(page.size, QSizeF(432, 288));
    EXPECT_EQ(page.drawing.map(QPointF(0, 0)), QPointF(432, 0));
    EXPECT_EQ(page.drawing.map(QPointF(0, 432)), QPointF(0, 0));
}

TEST(FeedOrientationTest, PagesLaidOutAgainAreTurnedToo)
{
    PdfDocument document;
    document.pages.resize(1);
    document.pages[0].size = QSizeF(432, 288);
    document.layOutAgain = [](const std::vector<PdfPicture>&) {
        std::vector<PdfPage> pages(2);
        pages[0].size = QSizeF(432, 288);
        pages[1].size = QSizeF(288, 432);
        return pages;
    };
    turnToFeedOrientation(document, QSizeF(288, 432));
    EXPECT_EQ(document.pages[0].size, QSizeF(288, 432));
    const std::vector<PdfPage> again = document.layOutAgain({});
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].size, QSizeF(288, 432));
    EXPECT_FALSE(again[0].drawing.isIdentity());
    EXPECT_TRUE(again[1].drawing.isIdentity());
}

} // namespace
} // namespace qm
