/*
 * Runs the photo printing wizard end to end against a private CUPS server from PrivateServerTest,
 * which SetUp starts with two queues. printToQueue drives the wizard to printing on a chosen queue
 * with A4; tests then wait for the Done page, query the job's attributes through jobAttributes,
 * and read the captured PDF back to check it holds the original JPEG bytes. One test cancels
 * mid-transfer and checks nothing was printed.
 */
#include "cups/PrivateServerTest.h"
#include "fixtures/JpegFixtures.h"
#include "pdf/PdfReadBack.h"
#include "photoprint/PrinterPaper.h"
#include "platform/linux/CupsPrinters.h"
#include "wizard/PhotoPrintingWizard.h"
#include "wizard/WizardPrinterPage.h"

#include "QtChecks.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QStandardItemModel>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace qm {
namespace {

// The attributes the scheduler keeps for a job, as text.
std::map<std::string, std::string> jobAttributes(const QString& queue, int job)
{
    // An empty map is returned when the connection fails; callers compare a missing attribute with
    // "", so failure shows as a mismatch rather than a crash.
    std::map<std::string, std::string> found;
    // Any address family, encryption only if the server asks, blocking mode and a 10000 ms
    // timeout.
    http_t* http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
    if (!http)
        return found;
    char uri[HTTP_MAX_URI];
    // The printer URI names the queue on localhost at the server's IPP port, with characters a URI
    // cannot hold escaped.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.toUtf8().constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // "all" asks for every job attribute, not only the default set.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    // cupsDoRequest frees the request itself, so only the response is deleted here.
    if (ipp_t* response = cupsDoRequest(http, request, "/jobs/")) {
        for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            char value[1024];
            // Attributes without a name separate groups in the response and are skipped.
            if (ippGetName(a)) {
                ippAttributeString(a, value, sizeof value);
                found[ippGetName(a)] = value;
            }
        }
        ippDelete(response);
    }
    httpClose(http);
    return found;
}

class CupsPrintingTest : public PrivateServerTest {
protected:
    void SetUp() override
    {
        // Stops SetUp if useServer raised a fatal failure, so no queue is added to a server that
        // did not come up.
        ASSERT_NO_FATAL_FAILURE(useServer());
        ASSERT_TRUE(cupsd.addQueue(Queue));
        ASSERT_TRUE(cupsd.addQueue(QStringLiteral("Laser")));
    }

    // Opens the wizard on the pictures and goes to its printing page with the queue chosen.
    void printToQueue(const QList<QByteArray>& pictures)
    {
        wizard = std::make_unique<PhotoPrintingWizard>(
            pictures, PhotoPrintingWizard::Services{printerService, shell, threadPriority, {}, {}});
        wizard->show();
        wizard->next();
        auto* printer = wizard->findChild<QComboBox*>(QStringLiteral("printer"));
        // The printer list may fill after the page shows, so the check polls for up to 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(printer->findText(Queue) >= 0, 20000);
        printer->setCurrentText(Queue);
        wizard->findChild<QComboBox*>(QStringLiteral("paper"))->setCurrentText(QStringLiteral("A4"));
        wizard->next();
        wizard->next();
    }

    const QString Queue = QStringLiteral("office_pdf_queue");
};

TEST_F(CupsPrintingTest, AQueueOfAPrivateServerIsListedAndPrintsTheWizardsPdfWhole)
{
    const QStringList names = printers.installedPrinterNames();
    EXPECT_TRUE(names.contains(Queue));
    EXPECT_TRUE(names.contains(QStringLiteral("Laser")));
    EXPECT_TRUE(names.contains(BuiltInPdfPrinter));

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Summer")));
    // The job-name checked below is "Summer", the name of the folder holding the photo.
    const QByteArray photo = QFile::encodeName(dir.path()) + "/Summer/photo.jpg";
    const QByteArray bytes = fixtures::makeJpeg(fixtures::JpegSpec{.width = 120, .height = 80});
    ASSERT_TRUE(fixtures::writeFile(photo, bytes));
    printToQueue({photo});
    QTRY_COMPARE_WITH_TIMEOUT(wizard->currentId(), int(PhotoPrintingWizard::DonePage), 30000);
    const int job = wizard->outcome().job;
    ASSERT_GT(job, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cupsd.jobCompleted(Queue, job); }, 30000));
    const auto attributes = jobAttributes(Queue, job);
    // count guards at(), which would throw for a missing attribute; absence then compares as an
    // empty string.
    EXPECT_EQ(attributes.count("job-name") ? attributes.at("job-name") : "", "Summer");
    EXPECT_EQ(attributes.count("media") ? attributes.at("media") : "", "iso_a4_210x297mm");
    EXPECT_EQ(attributes.count("print-scaling") ? attributes.at("print-scaling") : "", "none");
    // The Done page follows the job to its end.
    QTRY_COMPARE_WITH_TIMEOUT(wizard->findChild<QLabel*>(QStringLiteral("jobState"))->text(),
                              QStringLiteral("Printed."), 10000);
    const QByteArray captured = QFile::encodeName(cupsd.capturedJob(job));
    ASSERT_TRUE(readback::qpdfCheckPasses(captured));
    QPDF pdf;
    pdf.processFile(captured.constData());
    const auto pages = readback::pagesOf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    // The page's one image holds the file's bytes exactly, so the picture went in without
    // re-encoding.
    EXPECT_EQ(pages[0].images[0].raw, bytes);
}

TEST_F(CupsPrintingTest, CancelWhileTheJobStreamsLeavesNoJobToPrint)
{
    // 64 MB of picture, so the document is still on its way when Cancel comes.
    QByteArray big = fixtures::makeJpeg(fixtures::JpegSpec{.width = 64, .height = 48});
    // Each chunk is 4 + 65533 = 65537 bytes; 1024 chunks add about 64 MiB, inserted after the
    // file's first two bytes.
    QByteArray padding;
    for (int i = 0; i < 1024; ++i)
        padding += "\xFF\xFE\xFF\xFF" + QByteArray(65533, 'c');
    big.insert(2, padding);
    const QByteArray photo = QFile::encodeName(dir.path()) + "/big.jpg";
    ASSERT_TRUE(fixtures::writeFile(photo, big));
    printToQueue({photo});
    // Cancel is clicked at the first progress report with bytes sent; the visibility check keeps
    // later reports from clicking a closed wizard.
    QObject::connect(wizard.get(), &PhotoPrintingWizard::jobProgress, wizard.get(), [this](qint64 done, qint64) {
        if (done > 0 && wizard->isVisible())
            wizard->button(QWizard::CancelButton)->click();
    });
    QTRY_VERIFY_WITH_TIMEOUT(!wizard->isVisible(), 30000);
    EXPECT_EQ(wizard->result(), int(QDialog::Rejected));
    // The job was created, then cancelled before its document was complete: nothing printed.
    QByteArray all;
    // Runs lpstat for jobs on the queue not yet completed until it lists none, polling for up to
    // 20 s and giving each run 10 s to finish.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QProcess lpstat;
            lpstat.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
            lpstat.start(QStringLiteral("lpstat"),
                         {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"), Queue});
            lpstat.waitForFinished(10000);
            return lpstat.readAllStandardOutput().trimmed().isEmpty();
        },
        20000));
    // capturedJob(1) is used only for its folder; that folder holding no files shows no document
    // was captured.
    EXPECT_TRUE(QDir(QFileInfo(cupsd.capturedJob(1)).path()).entryList(QDir::Files).isEmpty());
}

// A photo printer described by its PPD: A4, Letter and 4 x 6 in, the last also borderless.
TEST_F(CupsPrintingTest, APrinterOffersItsOwnPapersAndItsBorderlessPaperReachesTheJob)
{
    // The queue takes its PPD from a build-time path, with a description and location that make up
    // its label.
    ASSERT_TRUE(cupsd.addQueue(QStringLiteral("Photo"), QStringLiteral(QUILLMERE_PHOTO_PPD),
                               QStringLiteral("Lounge photo printer"), QStringLiteral("Lounge")));
    bool described = false;
    for (const PrinterDescription& printer : printers.describedPrinters())
        if (printer.name == QLatin1String("Photo")) {
            described = true;
            EXPECT_EQ(printerLabel(printer), QStringLiteral("Lounge photo printer \u2014 Lounge"));
        }
    EXPECT_TRUE(described);
    const std::vector<Paper> papers = papersOfPrinter(printers.papersOf(QStringLiteral("Photo")));
    QStringList names;
    for (const Paper& paper : papers)
        names.append(paper.name);
    // The server's default (Letter) first, then the PPD's order; the borderless 4 x 6 is a variant.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Letter (8.5 x 11 in)"), QStringLiteral("4 x 6 in"),
                                  QStringLiteral("A4 (210 x 297 mm)")}));
    ASSERT_EQ(papers.size(), 3u);
    // Index 1 is 4 x 6 in, flagged borderless from its PPD variant, while A4 is not.
    EXPECT_TRUE(papers[1].borderless);
    EXPECT_FALSE(papers[2].borderless);
    EXPECT_NEAR(papers[2].margins.bottom(), 34.0, 0.1); // the PPD's imageable area
    EXPECT_NEAR(papers[2].margins.top(), 7.5, 0.1);

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Beach")));
    const QByteArray photo = QFile::encodeName(dir.path()) + "/Beach/wave.jpg";
    const QByteArray bytes = fixtures::makeJpeg(fixtures::JpegSpec{.width = 150, .height = 100});
    ASSERT_TRUE(fixtures::writeFile(photo, bytes));
    wizard = std::make_unique<PhotoPrintingWizard>(
        QList<QByteArray>{photo}, PhotoPrintingWizard::Services{printerService, shell, threadPriority, {}, {}});
    wizard->show();
    wizard->next();
    auto* printer = wizard->findChild<QComboBox*>(QStringLiteral("printer"));
    // The item data holds the queue name while the text shows the label, so the queue is chosen by
    // data.
    QTRY_VERIFY_WITH_TIMEOUT(printer->findData(QStringLiteral("Photo")) >= 0, 20000);
    printer->setCurrentIndex(printer->findData(QStringLiteral("Photo")));
    EXPECT_EQ(printer->currentText(), QStringLiteral("Lounge photo printer \u2014 Lounge"));
    auto* paper = wizard->findChild<QComboBox*>(QStringLiteral("paper"));
    QTRY_COMPARE_WITH_TIMEOUT(paper->count(), 3, 20000);
    paper->setCurrentText(QStringLiteral("4 x 6 in"));
    auto* margins = wizard->findChild<QComboBox*>(QStringLiteral("margins"));
    auto* model = qobject_cast<QStandardItemModel*>(margins->model());
    // Borderless is offered because the chosen paper has a borderless variant.
    EXPECT_TRUE(model->item(static_cast<int>(MarginChoice::Borderless))->isEnabled());
    margins->setCurrentIndex(static_cast<int>(MarginChoice::Borderless));
    wizard->next();
    auto* layouts = wizard->findChild<QListWidget*>(QStringLiteral("layouts"));
    const QList<QListWidgetItem*> fourBySix = layouts->findItems(QStringLiteral("4 x 6 in"), Qt::MatchExactly);
    ASSERT_EQ(fourBySix.size(), 1);
    EXPECT_TRUE(fourBySix.front()->flags() & Qt::ItemIsEnabled); // a frame the size of the paper: offered borderless
    layouts->setCurrentItem(fourBySix.front());
    wizard->next();
    QTRY_COMPARE_WITH_TIMEOUT(wizard->currentId(), int(PhotoPrintingWizard::DonePage), 30000);
    const int job = wizard->outcome().job;
    ASSERT_GT(job, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cupsd.jobCompleted(QStringLiteral("Photo"), job); }, 30000));
    const auto attributes = jobAttributes(QStringLiteral("Photo"), job);
    // Choosing borderless margins sends the borderless media keyword with the job.
    EXPECT_EQ(attributes.count("media") ? attributes.at("media") : "", "na_index-4x6_4x6in_borderless");
    EXPECT_TRUE(wizard->findChild<QLabel*>(QStringLiteral("summary"))
                    ->text()
                    .startsWith(QStringLiteral("Lounge photo printer \u2014 Lounge accepted the print as job ")));
    QPDF pdf;
    pdf.processFile(QFile::encodeName(cupsd.capturedJob(job)).constData());
    const auto pages = readback::pagesOf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].images[0].raw, bytes);
    // 4 x 6 in at 72 points per inch is 288 x 432 points, so the page has the paper's full size
    // with no margin.
    EXPECT_NEAR(pages[0].width, 288, 0.01);
    EXPECT_NEAR(pages[0].height, 432, 0.01);
}

} // namespace
} // namespace qm
