#include "cups/PrivateCupsd.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeThreadPriority.h"
#include "fixtures/JpegFixtures.h"
#include "pdf/PdfReadBack.h"
#include "platform/linux/CupsPrinters.h"
#include "wizard/PhotoPrintingWizard.h"

#include <QComboBox>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(CupsPrintingTest, AQueueOfAPrivateServerIsListedAndPrintsTheWizardsPdfWhole)
{
    QStandardPaths::setTestModeEnabled(true);
    PrivateCupsd cupsd;
    ASSERT_TRUE(cupsd.started());
    // Before the first question libcups asks: this process talks to the private server only.
    qputenv("CUPS_SERVER", QFile::encodeName(cupsd.socket()));
    ASSERT_TRUE(cupsd.addQueue(QStringLiteral("office_pdf_queue")));
    ASSERT_TRUE(cupsd.addQueue(QStringLiteral("Laser")));

    CupsPrinters printers;
    const QStringList names = printers.installedPrinterNames();
    EXPECT_TRUE(names.contains(QStringLiteral("office_pdf_queue")));
    EXPECT_TRUE(names.contains(QStringLiteral("Laser")));
    EXPECT_TRUE(names.contains(BuiltInPdfPrinter));

    QTemporaryDir dir;
    const QByteArray photo = QFile::encodeName(dir.path()) + "/photo.jpg";
    const QByteArray bytes = fixtures::makeJpeg(fixtures::JpegSpec{.width = 120, .height = 80});
    ASSERT_TRUE(fixtures::writeFile(photo, bytes));
    FakeShell shell;
    FakeThreadPriority threadPriority;
    PhotoPrintingWizard wizard({photo}, PhotoPrintingWizard::Services{printers, shell, threadPriority, {}, {}});
    wizard.show();
    wizard.next();
    wizard.findChild<QComboBox*>(QStringLiteral("printer"))->setCurrentText(QStringLiteral("office_pdf_queue"));
    wizard.next();
    wizard.next();
    QTRY_COMPARE_WITH_TIMEOUT(wizard.currentId(), int(PhotoPrintingWizard::DonePage), 30000);
    const int job = wizard.outcome().job;
    ASSERT_GT(job, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cupsd.jobCompleted(QStringLiteral("office_pdf_queue"), job); }, 30000));
    const QByteArray captured = QFile::encodeName(cupsd.capturedJob(job));
    ASSERT_TRUE(readback::qpdfCheckPasses(captured));
    QPDF pdf;
    pdf.processFile(captured.constData());
    const auto pages = readback::pagesOf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].images[0].raw, bytes);
}

} // namespace
} // namespace qm
