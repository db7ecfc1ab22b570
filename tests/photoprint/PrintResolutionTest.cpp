/*
 * Checks that resolution tiers switch at 200, 150 and 100 dpi, and that the list and notice built
 * from a document take each picture's lowest resolution over all its draws, leave out pictures
 * printed at 200 dpi or more, put the worst tier first in the notice and shorten long lists.
 */
#include "photoprint/PrintResolution.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(PrintResolutionTest, TiersChangeExactlyAtTheirEdges)
{
    // Each lower edge belongs to the better tier: 200 is still Fine while 199.99 is already Fair.
    const struct {
        double dpi;
        ResolutionTier tier;
    } cases[] = {{600, ResolutionTier::Fine},   {200, ResolutionTier::Fine},      {199.99, ResolutionTier::Fair},
                 {150, ResolutionTier::Fair},   {149.99, ResolutionTier::Coarse}, {100, ResolutionTier::Coarse},
                 {99.99, ResolutionTier::Poor}, {0, ResolutionTier::Poor}};
    for (const auto& c : cases)
        EXPECT_EQ(resolutionTier(c.dpi), c.tier) << c.dpi;
}

// Pictures of 1200 x 800 pixels drawn 4, 6.5, 9 and 13 inches wide: 300, 184, 133 and 92 dpi.
TEST(PrintResolutionTest, TheNoticeListsEachPictureOnceAtItsLowestTheWorstFirst)
{
    PdfDocument document;
    const char* names[] = {"sharp.jpg", "fair.jpg", "coarse.jpg", "poor.jpg"};
    const double inches[] = {4, 6.5, 9, 13};
    document.pages.push_back(PdfPage{QSizeF(1000, 1000), {}, {}, {}});
    for (int i = 0; i < 4; ++i) {
        PdfPicture picture;
        picture.path = QByteArray("/photos/") + names[i];
        picture.header.width = 1200;
        picture.header.height = 800;
        document.pictures.push_back(picture);
        const double width = inches[i] * 72;
        // The draw scales the unit square to width by two thirds of width points, so 1200 pixels
        // cover width/72 inches: at 6.5 inches, 468 points give about 184 dpi.
        document.pages[0].draws.push_back(PdfDraw{i, Affine(width, 0, 0, width * 2 / 3, 0, 0), {}});
    }
    // The fair one again, larger on a second page: its lowest counts.
    document.pages.push_back(PdfPage{QSizeF(1000, 1000), {PdfDraw{1, Affine(576, 0, 0, 384, 0, 0), {}}}, {}, {}});
    // The second draw of fair.jpg spans 576 points, 8 inches, so its 150 dpi replaces the 184 from
    // page one; sharp.jpg at 300 dpi is not listed.
    const std::vector<LowResolution> low = lowResolutions(document);
    ASSERT_EQ(low.size(), 3u);
    EXPECT_EQ(low[0].picture, 1);
    EXPECT_NEAR(low[0].dpi, 150, 0.01); // 1200 pixels over 8 inches
    EXPECT_EQ(low[0].tier, ResolutionTier::Fair);
    // The list runs Fair, Coarse, Poor, while the notice below names Poor first.
    EXPECT_EQ(low[1].tier, ResolutionTier::Coarse);
    EXPECT_EQ(low[2].tier, ResolutionTier::Poor);
    EXPECT_EQ(lowResolutionNotice(document),
              QStringLiteral("Printed below 100 dots per inch, these will look poor: poor.jpg (92 dpi)\n"
                             "Printed below 150 dots per inch, these may look coarse: coarse.jpg (133 dpi)\n"
                             "Printed below 200 dots per inch, these may look soft up close: fair.jpg (150 dpi)"));
    // A long list names a few and counts the rest.
    PdfDocument many;
    many.pages.push_back(PdfPage{QSizeF(1000, 1000), {}, {}, {}});
    for (int i = 0; i < 1005; ++i) {
        PdfPicture picture;
        picture.path = "/photos/p" + QByteArray::number(i) + ".jpg";
        picture.header.width = 100;
        picture.header.height = 100;
        many.pictures.push_back(picture);
        // 720 points is 10 inches for 100 pixels, so every picture is at 10 dpi; the notice names
        // five and counts 1,000.
        many.pages[0].draws.push_back(PdfDraw{i, Affine(720, 0, 0, 720, 0, 0), {}});
    }
    EXPECT_EQ(lowResolutionNotice(many), QStringLiteral("Printed below 100 dots per inch, these will look poor: "
                                                        "p0.jpg (10 dpi), p1.jpg (10 dpi), p2.jpg (10 dpi), "
                                                        "p3.jpg (10 dpi), p4.jpg (10 dpi) and 1,000 more"));
    // A picture turned a quarter on its page is measured along its own sides.
    PdfDocument turned = document;
    turned.pages.resize(1);
    // A quarter turn: the 1200 stored pixels span 288 points and the 800 span 192, both 300 dpi.
    turned.pages[0].draws = {PdfDraw{0, Affine(0, -288, 192, 0, 0, 288), {}}};
    EXPECT_NEAR(drawResolution(turned, turned.pages[0].draws[0]), 300, 0.01);
}

} // namespace
} // namespace qm
