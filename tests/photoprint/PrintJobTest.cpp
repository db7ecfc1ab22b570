#include "photoprint/PrintJob.h"
#include "QtChecks.h"
#include "fakes/FakePrinters.h"
#include "fixtures/JpegFixtures.h"
#include "fixtures/TemporaryFolder.h"
#include "photoprint/PhotoJob.h"
#include "photoprint/PrintResolution.h"
#include "platform/PathText.h"
#include "platform/PrinterService.h"

#include <QFile>
#include <QSemaphore>

#include <gtest/gtest.h>

namespace qm {
namespace {

// A picture whose data turns out damaged only as it is copied is left out, and the job then says
// of the pages what is true of the pages written: their number, and notices without that picture.
TEST(PrintJobTest, ADoneJobDescribesThePagesWrittenWithoutThePicturesLeftOut)
{
    fixtures::TemporaryFolder dir;
    const QByteArray d = pathBytes(dir.path());
    const QByteArray photo = fixtures::makeJpeg(fixtures::JpegSpec{});
    QByteArray damaged = photo; // ends with its end marker, so planning does not read it through
    damaged.insert((fixtures::scanDataOffset(photo) + photo.size()) / 2, QByteArray("\xFF\xC4\x00\x01", 4));
    ASSERT_TRUE(fixtures::writeFile(d + "/good.jpg", photo));
    ASSERT_TRUE(fixtures::writeFile(d + "/damaged.jpg", damaged));
    PhotoJobOptions options;
    options.paper = *paperNamed(QStringLiteral("A4"));
    PhotoJob planned = planPhotoJob({d + "/good.jpg", d + "/damaged.jpg"}, options);
    ASSERT_EQ(planned.document.pages.size(), 2u);
    ASSERT_TRUE(lowResolutionNotice(planned.document).contains(QStringLiteral("damaged.jpg")));

    FakePrinters printers;
    PrinterService service(printers, {});
    PrintJob job(std::move(planned.document), PrintTarget{d + "/out.pdf"}, service);
    QTRY_VERIFY_WITH_TIMEOUT(!job.running(), 30000);
    ASSERT_EQ(job.state(), PrintJob::State::Done) << job.error().toStdString();
    ASSERT_EQ(job.leftOut().size(), 1u);
    EXPECT_EQ(job.document().pages.size(), 1u);
    const QString notice = lowResolutionNotice(job.document());
    EXPECT_TRUE(notice.contains(QStringLiteral("good.jpg"))) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("damaged.jpg"))) << notice.toStdString();
}

class DrawnPrintJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printers.drawingPrinters = {QStringLiteral("Inkjet")};
        d = QFile::encodeName(dir.path());
    }
    // The pictures on A4, one to a page, for the drawing printer.
    PrintJob& print(const std::vector<QByteArray>& pictures)
    {
        PhotoJobOptions options;
        options.paper = *paperNamed(QStringLiteral("A4"));
        options.layout = *layoutNamed(QStringLiteral("full"));
        PdfDocument document = planPhotoJob(pictures, options).document;
        document.title = QStringLiteral("Holiday");
        PrintTarget target;
        target.printers = &printers;
        target.queue = QStringLiteral("Inkjet");
        target.options = {{"media", "iso_a4_210x297mm"}};
        target.paper = options.paper.size;
        job = std::make_unique<PrintJob>(std::move(document), std::move(target), service);
        return *job;
    }
    QByteArray picture(const char* name, QColor colour, int width = 300, int height = 200)
    {
        const QByteArray path = d + '/' + name;
        EXPECT_TRUE(
            fixtures::writeFile(path, fixtures::makeJpeg({.width = width, .height = height, .colour = colour})));
        return path;
    }
    static QRgb middleOf(const QImage& page) { return page.pixel(page.width() / 2, page.height() / 2); }

    fixtures::TemporaryFolder dir;
    QByteArray d;
    FakePrinters printers;
    PrinterService service{printers, {}};
    std::unique_ptr<PrintJob> job;
};

// A printer that takes drawings gets the pages drawn and no PDF, each page turned onto the sheet as
// the printer takes it (a landscape page onto a portrait sheet with its left edge along the sheet's
// bottom, as it is sent to a queue), and the job's number is the spooler's.
TEST_F(DrawnPrintJobTest, ADrawingPrinterGetsEveryPageDrawnOnTheSheetAsItTakesIt)
{
    const QByteArray wide = d + "/wide.jpg", tall = d + "/tall.jpg";
    ASSERT_TRUE(fixtures::writeFile(wide, fixtures::makeJpeg({.width = 300, .height = 200, .pixel = [](int x, int) {
                                                                  return x < 150 ? QColor(Qt::red) : QColor(Qt::blue);
                                                              }})));
    ASSERT_TRUE(fixtures::writeFile(tall, fixtures::makeJpeg({.width = 200, .height = 300, .pixel = [](int, int y) {
                                                                  return y < 150 ? QColor(Qt::green)
                                                                                 : QColor(Qt::yellow);
                                                              }})));
    const auto hueAt = [](const QImage& page, double x, double y) {
        return QColor(page.pixel(int(x * page.width()), int(y * page.height()))).hue() / 10;
    };
    const int red = QColor(Qt::red).hue() / 10, blue = QColor(Qt::blue).hue() / 10;
    const int green = QColor(Qt::green).hue() / 10, yellow = QColor(Qt::yellow).hue() / 10;
    for (const bool longEdgeAcross : {false, true}) {
        SCOPED_TRACE(longEdgeAcross ? "long edge across" : "portrait");
        printers.drawnLongEdgeAcross = longEdgeAcross;
        const size_t index = printers.drawnJobCount();
        PrintJob& printed = print({wide, tall});
        QTRY_VERIFY_WITH_TIMEOUT(!printed.running(), 30000);
        ASSERT_EQ(printed.state(), PrintJob::State::Done) << printed.error().toStdString();
        EXPECT_EQ(printers.jobCount(), 0u);
        ASSERT_EQ(printers.drawnJobCount(), index + 1);
        const FakePrinters::DrawnJob drawn = printers.drawnJob(index);
        EXPECT_TRUE(drawn.finished);
        EXPECT_EQ(drawn.title, QStringLiteral("Holiday"));
        EXPECT_EQ(drawn.paper, paperNamed(QStringLiteral("A4"))->size);
        EXPECT_EQ(printed.printerJob(), int(index) + 71);
        EXPECT_EQ(printed.bytesDone(), printed.bytesTotal());
        ASSERT_EQ(drawn.pages.size(), 2u);
        ASSERT_EQ(printed.document().pages.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(drawn.pages[i].width() > drawn.pages[i].height(), longEdgeAcross);
            // The pages said to be printed are the pages as drawn.
            const QSizeF size = printed.document().pages[i].size;
            EXPECT_EQ(size.width() > size.height(), longEdgeAcross);
        }
        const QImage& widePage = drawn.pages[0];
        const QImage& tallPage = drawn.pages[1];
        if (longEdgeAcross) {
            EXPECT_EQ(hueAt(widePage, 0.25, 0.5), red);
            EXPECT_EQ(hueAt(widePage, 0.75, 0.5), blue);
            EXPECT_EQ(hueAt(tallPage, 0.25, 0.5), green);
            EXPECT_EQ(hueAt(tallPage, 0.75, 0.5), yellow);
        } else {
            EXPECT_EQ(hueAt(widePage, 0.5, 0.75), red);
            EXPECT_EQ(hueAt(widePage, 0.5, 0.25), blue);
            EXPECT_EQ(hueAt(tallPage, 0.5, 0.25), green);
            EXPECT_EQ(hueAt(tallPage, 0.5, 0.75), yellow);
        }
    }
}

// A stop between pages aborts the spooler's job: it is never finished, so nothing of it prints.
TEST_F(DrawnPrintJobTest, AStopBetweenPagesAbortsTheJob)
{
    QSemaphore reached, proceed;
    printers.beforeNewPage = [&] {
        reached.release();
        proceed.acquire();
    };
    PrintJob& printed = print({picture("one.jpg", Qt::red), picture("two.jpg", Qt::blue)});
    ASSERT_TRUE(reached.tryAcquire(1, 30000));
    printed.requestStop();
    proceed.release();
    QTRY_VERIFY_WITH_TIMEOUT(!printed.running(), 30000);
    EXPECT_EQ(printed.state(), PrintJob::State::Stopped);
    ASSERT_EQ(printers.drawnJobCount(), 1u);
    const FakePrinters::DrawnJob drawn = printers.drawnJob(0);
    EXPECT_TRUE(drawn.aborted);
    EXPECT_FALSE(drawn.finished);
    // The second page was started and nothing drawn on it.
    ASSERT_EQ(drawn.pages.size(), 1u);
}

// A picture found damaged before the pages go out is left out, and the pages are laid out without
// it: no empty page is drawn, and the job says so of what it printed.
TEST_F(DrawnPrintJobTest, APictureDamagedInsideItsDataIsLeftOutBeforeAnyPageIsDrawn)
{
    const QByteArray photo = fixtures::makeJpeg(fixtures::JpegSpec{.width = 300, .height = 200});
    QByteArray damaged = photo;
    damaged.insert((fixtures::scanDataOffset(photo) + photo.size()) / 2, QByteArray("\xFF\xC4\x00\x01", 4));
    ASSERT_TRUE(fixtures::writeFile(d + "/damaged.jpg", damaged));
    PrintJob& printed = print({d + "/damaged.jpg", picture("good.jpg", Qt::green)});
    QTRY_VERIFY_WITH_TIMEOUT(!printed.running(), 30000);
    ASSERT_EQ(printed.state(), PrintJob::State::Done) << printed.error().toStdString();
    ASSERT_EQ(printed.leftOut().size(), 1u);
    EXPECT_EQ(printed.leftOut()[0].picture, 0);
    EXPECT_EQ(printed.document().pages.size(), 1u);
    ASSERT_EQ(printers.drawnJobCount(), 1u);
    EXPECT_EQ(printers.drawnJob(0).pages.size(), 1u);
}

} // namespace
} // namespace qm
