#include "photoprint/PhotoJob.h"
#include "fixtures/JpegFixtures.h"
#include "pdf/PdfReadBack.h"
#include "pdf/PdfWriter.h"
#include "photoprint/PhotoJobFixture.h"
#include "platform/PathText.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

using fixtures::JpegSpec;

TEST_F(PhotoJobTest, EveryLayoutWritesACheckedPdfWithEachPictureUnchanged)
{
    const struct {
        const char* layout;
        const char* paper;
        size_t pages;
    } cases[] = {{"full", "A4", 4}, {"20x25", "Letter", 4}, {"13x18", "A4", 2},  {"10x15", "A4", 2},
                 {"9x13", "A4", 1}, {"wallet", "A4", 1},    {"contact", "A4", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const PhotoJob job = planPhotoJob(paths, options(c.layout, c.paper));
        EXPECT_TRUE(job.refused.empty());
        const auto pages = written(job);
        ASSERT_EQ(pages.size(), c.pages);
        std::map<QByteArray, int> seen;
        for (const auto& page : pages)
            for (const auto& image : page.images)
                ++seen[image.raw];
        ASSERT_EQ(seen.size(), contents.size());
        for (const QByteArray& bytes : contents)
            EXPECT_EQ(seen.count(bytes), 1u);
    }
}

TEST_F(PhotoJobTest, TheFullPageTakesThePicturesShapeAndTurnsItUpright)
{
    const auto pages = written(planPhotoJob({paths[1]}, options("full")));
    ASSERT_EQ(pages.size(), 1u);
    // Stored 300 x 200 with orientation 6: shown 200 x 300, so the page stands portrait, and the
    // stored top row runs down the right side of the 559 x 806 printable area (fitted: 537.33 x 806).
    EXPECT_EQ(pages[0].width, 595);
    EXPECT_EQ(pages[0].height, 842);
    EXPECT_NE(pages[0].content.find("0 -806 537.3333 0 28.8333 824 cm"), std::string::npos) << pages[0].content;
}

TEST_F(PhotoJobTest, CopiesRepeatEachPictureInARowAndContactSheetsNameThem)
{
    PhotoJobOptions o = options("wallet");
    o.copies = 3;
    const PhotoJob job = planPhotoJob(paths, o);
    ASSERT_EQ(job.document.pages.size(), 2u); // 12 pictures, 9 a page
    std::vector<int> order;
    for (const PdfPage& page : job.document.pages)
        for (const PdfDraw& draw : page.draws)
            order.push_back(draw.picture);
    EXPECT_EQ(order, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}));

    const PhotoJob sheet = planPhotoJob(paths, options("contact"));
    ASSERT_EQ(sheet.document.pages.size(), 1u);
    ASSERT_EQ(sheet.document.pages[0].texts.size(), 4u);
    EXPECT_EQ(sheet.document.pages[0].texts[1].caption.text, QStringLiteral("turned.jpg"));
}

TEST_F(PhotoJobTest, RefusedPicturesAreReportedAndTheRestConverted)
{
    add("text.jpg", "not a picture");
    const PhotoJob job = planPhotoJob(paths, options("9x13"));
    ASSERT_EQ(job.refused.size(), 1u);
    EXPECT_EQ(job.refused[0].path, paths.back());
    EXPECT_EQ(job.refused[0].reason, QStringLiteral("not a JPEG file"));
    EXPECT_EQ(job.document.pictures.size(), 4u);
    EXPECT_EQ(job.document.pages.size(), 1u);
    EXPECT_TRUE(planPhotoJob({paths.back()}, options("9x13")).document.pages.empty());
    EXPECT_TRUE(planPhotoJob(paths, options("20x25", "A5")).document.pages.empty()); // no frame fits
    PhotoJobOptions crossing = options("full");
    crossing.margins = MarginChoice::Custom;
    crossing.customMarginPt = 150 / 25.4 * 72;
    EXPECT_TRUE(planPhotoJob(paths, crossing).document.pages.empty()); // no room, no mirrored picture
}

// Without a date from the camera, the file's own day, before 1970 and after 2262 too.
TEST_F(PhotoJobTest, ADateCaptionFallsBackToTheFilesDay)
{
    PhotoJobOptions o = options("9x13");
    o.captions = CaptionChoice::DateTaken;
    for (const QDateTime& when :
         {QDateTime(QDate(1969, 7, 20), QTime(20, 17, 40)), QDateTime(QDate(2024, 2, 29), QTime(9, 0)),
          QDateTime(QDate(1901, 12, 14), QTime(0, 0, 1)), QDateTime(QDate(2300, 1, 1), QTime(12, 0))}) {
        SCOPED_TRACE(when.toString(Qt::ISODate).toStdString());
        QFile file(pathText(paths[0]));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
        file.close();
        const PhotoJob job = planPhotoJob({paths[0]}, o);
        ASSERT_EQ(job.document.pages.size(), 1u);
        EXPECT_EQ(job.document.pages[0].texts[0].caption.text, QLocale().toString(when.date(), QLocale::ShortFormat));
    }
}

// A picture the writer cannot take after all leaves no blank page and no captioned empty cell:
// the pages are laid out again from the pictures that went in.
TEST_F(PhotoJobTest, APictureLeftOutWhileWritingLeavesNoPageOrCellBehind)
{
    const struct {
        const char* layout;
        CaptionChoice captions;
        size_t pages, draws, texts; // of the PDF written without the second picture
    } cases[] = {
        {"full", CaptionChoice::FileName, 3, 1, 1},
        {"contact", CaptionChoice::None, 1, 3, 3},
        {"9x13", CaptionChoice::FileName, 1, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        ASSERT_TRUE(fixtures::writeFile(paths[1], contents[1]));
        PhotoJobOptions o = options(c.layout);
        o.captions = c.captions;
        const PhotoJob job = planPhotoJob(paths, o);
        ASSERT_TRUE(fixtures::writeFile(paths[1], "")); // emptied after planning
        const std::vector<readback::Page> pages = written(job);
        ASSERT_EQ(pages.size(), c.pages);
        size_t images = 0;
        for (const readback::Page& page : pages)
            images += page.images.size();
        EXPECT_EQ(images, c.pages * c.draws);
        // One caption a picture: "Tj" or "TJ" shows a line of text.
        const std::string& content = pages[0].content;
        size_t shown = 0;
        for (size_t at = content.find(" T"); at != std::string::npos; at = content.find(" T", at + 1))
            shown += content[at + 2] == 'J' || content[at + 2] == 'j';
        EXPECT_EQ(shown, c.texts);
    }
}

} // namespace
} // namespace qm

namespace qm {
namespace {

// The layout page's estimate of the PDF against the file written, for layouts that keep the files
// (a small contact sheet's copies are estimated from their pixels, which no test fixture resembles).
TEST_F(PhotoJobTest, TheSizeEstimateIsWithinFivePercentOfTheFileWritten)
{
    const auto noise = [](int x, int y) {
        const unsigned h = static_cast<unsigned>(x * 7919 + y * 104729) * 2654435761u;
        return QColor(static_cast<int>(h >> 24), static_cast<int>((h >> 16) & 0xFF), static_cast<int>((h >> 8) & 0xFF));
    };
    add("photo1.jpg", fixtures::makeJpeg(JpegSpec{.width = 1200, .height = 800, .pixel = noise}));
    add("photo2.jpg", fixtures::makeJpeg(JpegSpec{.width = 800, .height = 1200, .pixel = noise, .orientation = 8}));
    struct Case {
        const char* layout;
        CaptionChoice captions;
        int copies;
    };
    for (const Case& c : {Case{"full", CaptionChoice::None, 1}, Case{"10x15", CaptionChoice::FileName, 2},
                          Case{"wallet", CaptionChoice::DateTaken, 3}, Case{"id-35x45", CaptionChoice::None, 1}}) {
        PhotoJobOptions o = options(c.layout);
        o.captions = c.captions;
        o.copies = c.copies;
        const PhotoJob job = planPhotoJob(paths, o);
        writePdf(job.document, target);
        const double bytes = static_cast<double>(QFileInfo(pathText(target)).size());
        EXPECT_NEAR(static_cast<double>(estimatedPdfBytes(job.document)) / bytes, 1.0, 0.05) << c.layout;
    }
    PhotoJobOptions contact = options("contact");
    contact.contactPictures = ContactPictures::Full;
    const PhotoJob job = planPhotoJob(paths, contact);
    writePdf(job.document, target);
    EXPECT_NEAR(static_cast<double>(estimatedPdfBytes(job.document)) /
                    static_cast<double>(QFileInfo(pathText(target)).size()),
                1.0, 0.05);
}

} // namespace
} // namespace qm
