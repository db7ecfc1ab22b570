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

// A printer that takes drawings gets the pages drawn, one by one on the sheets as fed (a landscape
// page turned onto the portrait sheet), and no PDF; the job's number is the spooler's.
TEST_F(DrawnPrintJobTest, ADrawingPrinterGetsEveryPageDrawnAndNoPdf)
{
    PrintJob& printed = print({picture("wide.jpg", Qt::red), picture("tall.jpg", Qt::blue, 200, 300)});
    QTRY_VERIFY_WITH_TIMEOUT(!printed.running(), 30000);
    ASSERT_EQ(printed.state(), PrintJob::State::Done) << printed.error().toStdString();
    EXPECT_EQ(printers.jobCount(), 0u);
    ASSERT_EQ(printers.drawnJobCount(), 1u);
    const FakePrinters::DrawnJob drawn = printers.drawnJob(0);
    EXPECT_TRUE(drawn.finished);
    EXPECT_EQ(drawn.title, QStringLiteral("Holiday"));
    EXPECT_EQ(drawn.sheet, paperNamed(QStringLiteral("A4"))->size);
    EXPECT_EQ(printed.printerJob(), 71);
    ASSERT_EQ(drawn.pages.size(), 2u);
    for (const QImage& page : drawn.pages)
        EXPECT_LT(page.width(), page.height());
    EXPECT_EQ(QColor(middleOf(drawn.pages[0])).hue() / 10, QColor(Qt::red).hue() / 10);
    EXPECT_EQ(QColor(middleOf(drawn.pages[1])).hue() / 10, QColor(Qt::blue).hue() / 10);
    EXPECT_EQ(printed.bytesDone(), printed.bytesTotal());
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
