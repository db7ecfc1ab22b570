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

} // namespace
} // namespace qm
