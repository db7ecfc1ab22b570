// Printing from the wizard to a printer of Wine's spooler, which hands its jobs on to a CUPS server
// of the runner's own (tests/windows/check-printing.sh starts the server, runs this program under
// Wine and then looks at what the server received). The runner names its printer in
// QUILLMERE_TEST_PRINTER and the folder for the pictures and the files it checks in
// QUILLMERE_TEST_OUT.
#include "QtChecks.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeThreadPriority.h"
#include "fixtures/JpegFixtures.h"
#include "pdf/PdfWriter.h"
#include "photoprint/Placement.h"
#include "photoprint/PrinterPaper.h"
#include "platform/PathText.h"
#include "platform/PrinterService.h"
#include "platform/windows/WindowsPrinters.h"
#include "wizard/PhotoPrintingWizard.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>

namespace qm {
namespace {

using fixtures::JpegSpec;

// Two pictures that show at once whether they stand upright: a mark in the top left quarter of
// each as it stands, the rest of another colour. The first is stored on its side (EXIF 6: its
// stored left column is its top row), the second as it stands.
struct Marked {
    const char* name;
    int width, height, orientation; // as stored
    QColor mark, rest;
};
constexpr int Turned = 6;
const Marked Pictures[] = {{"sunset.jpg", 1200, 800, Turned, Qt::red, Qt::blue},
                           {"meadow.jpg", 800, 1200, 1, Qt::yellow, QColor(0, 128, 0)}};

QByteArray jpegOf(const Marked& m)
{
    const auto pixel = [m](int x, int y) {
        // Where the stored pixel stands upright: orientation 6 turns the stored picture a quarter
        // clockwise, so its bottom rows come to stand on the left.
        const bool inMark =
            m.orientation == Turned ? x < m.width / 2 && y >= m.height / 2 : x < m.width / 2 && y < m.height / 2;
        return inMark ? m.mark : m.rest;
    };
    return fixtures::makeJpeg(JpegSpec{
        .width = m.width, .height = m.height, .pixel = pixel, .orientation = m.orientation == 1 ? 0 : m.orientation});
}

// A point of the printed sheet and the colour it must have, as a line the runner reads: the
// point as fractions of the sheet's width and height from its top left corner, and red, green,
// blue.
QByteArray expectedLine(const PdfPage& sheet, QPointF onPage, const QColor& colour)
{
    const QPointF p = sheet.drawing.map(onPage);
    return QByteArray::number(p.x() / sheet.size.width(), 'f', 4) + ' ' +
           QByteArray::number(1 - p.y() / sheet.size.height(), 'f', 4) + ' ' + QByteArray::number(colour.red()) + ' ' +
           QByteArray::number(colour.green()) + ' ' + QByteArray::number(colour.blue()) + '\n';
}

class WinePrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (printer.isEmpty() || out.isEmpty())
            GTEST_SKIP() << "run by tests/windows/check-printing.sh, which starts the print server";
        QStandardPaths::setTestModeEnabled(true);
        QSettings().clear();
    }
    // Opens the wizard on the pictures, with the printer and the paper chosen, on its layout page.
    void openOnLayoutPage(const QList<QByteArray>& paths, const QString& paper)
    {
        wizard = std::make_unique<PhotoPrintingWizard>(
            paths, PhotoPrintingWizard::Services{service, shell, threadPriority, {}, {}});
        wizard->show();
        wizard->next();
        auto* printerBox = wizard->findChild<QComboBox*>(QStringLiteral("printer"));
        QTRY_VERIFY_WITH_TIMEOUT(printerBox->findData(printer) >= 0, 30000);
        printerBox->setCurrentIndex(printerBox->findData(printer));
        auto* paperBox = wizard->findChild<QComboBox*>(QStringLiteral("paper"));
        QTRY_VERIFY_WITH_TIMEOUT(paperBox->findText(paper) >= 0, 30000);
        paperBox->setCurrentIndex(paperBox->findText(paper));
        wizard->next();
    }
    void chooseLayout(const QString& name)
    {
        auto* layouts = wizard->findChild<QListWidget*>(QStringLiteral("layouts"));
        const QList<QListWidgetItem*> items = layouts->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        layouts->setCurrentItem(items.front());
    }
    // The pictures written into a folder of their own under the runner's.
    QList<QByteArray> picturesIn(const char* name, int copies = 1)
    {
        const QByteArray folder = pathBytes(out) + '/' + name;
        EXPECT_TRUE(QDir().mkpath(pathText(folder)));
        QList<QByteArray> paths;
        for (int copy = 0; copy < copies; ++copy)
            for (const Marked& m : Pictures) {
                paths.append(folder + '/' + QByteArray::number(copy) + '-' + m.name);
                EXPECT_TRUE(fixtures::writeFile(paths.back(), jpegOf(m)));
            }
        return paths;
    }

    const QString printer = qEnvironmentVariable("QUILLMERE_TEST_PRINTER");
    const QString out = QDir::fromNativeSeparators(qEnvironmentVariable("QUILLMERE_TEST_OUT"));
    WindowsPrinters printers;
    PrinterService service{printers, {}};
    FakeShell shell;
    FakeThreadPriority threadPriority;
    std::unique_ptr<PhotoPrintingWizard> wizard;
};

TEST_F(WinePrintingTest, AJobPrintedFromTheWizardGoesThroughTheSpoolerWholeAndTheDonePageSeesItEnd)
{
    // The printer by its own name and place, with the papers and margins its driver reports.
    ASSERT_TRUE(printers.installedPrinterNames().contains(printer));
    const std::vector<PrinterDescription> described = printers.describedPrinters();
    const auto found = std::find_if(described.begin(), described.end(),
                                    [&](const PrinterDescription& d) { return d.name == printer; });
    ASSERT_NE(found, described.end());
    EXPECT_EQ(found->location, QStringLiteral("Room 2"));
    const std::vector<Paper> papers = papersOfPrinter(printers.papersOf(printer));
    const auto a4 = std::find_if(papers.begin(), papers.end(),
                                 [](const Paper& paper) { return paper.name.startsWith(QLatin1String("A4")); });
    ASSERT_NE(a4, papers.end());
    // The imageable area of the queue's PPD, to the printer's pixel.
    EXPECT_NEAR(a4->margins.left(), 8.5, 0.5);
    EXPECT_NEAR(a4->margins.bottom(), 34.0, 0.5);
    EXPECT_NEAR(a4->margins.top(), 7.5, 0.5);
    const auto photo = std::find_if(papers.begin(), papers.end(),
                                    [](const Paper& paper) { return paper.name.startsWith(QLatin1String("4 x 6")); });
    ASSERT_NE(photo, papers.end());
    EXPECT_TRUE(photo->borderless);

    openOnLayoutPage(picturesIn("Holiday"), a4->name);
    chooseLayout(QStringLiteral("10 x 15 cm"));
    wizard->findChild<QCheckBox*>(QStringLiteral("cutGuides"))->setChecked(true);
    wizard->findChild<QComboBox*>(QStringLiteral("captions"))->setCurrentIndex(int(CaptionChoice::FileName));
    wizard->next();
    QTRY_COMPARE_WITH_TIMEOUT(wizard->currentId(), int(PhotoPrintingWizard::DonePage), 120000);
    EXPECT_GT(wizard->outcome().job, 0);
    EXPECT_EQ(wizard->outcome().pages, 1);
    // The spooler hands the job on and forgets it: the Done page follows it to its end.
    QTRY_COMPARE_WITH_TIMEOUT(wizard->findChild<QLabel*>(QStringLiteral("jobState"))->text(),
                              QStringLiteral("Printed."), 60000);

    // What the runner compares the printed sheet with: the PDF of the very pages drawn, and points
    // inside each picture's mark and across from it, where they stand on the sheet.
    const PdfDocument& printed = wizard->job()->document();
    ASSERT_EQ(printed.pages.size(), 1u);
    EXPECT_TRUE(writePdf(printed, pathBytes(out) + "/reference.pdf").empty());
    const PdfPage& sheet = printed.pages[0];
    QByteArray expected;
    for (const PdfDraw& draw : sheet.draws) {
        const PdfPicture& picture = printed.pictures.at(size_t(draw.picture));
        const Marked& m = *std::find_if(std::begin(Pictures), std::end(Pictures),
                                        [&](const Marked& p) { return picture.path.endsWith(QByteArray(p.name)); });
        // The picture's image space standing upright (v upwards): its top left quarter's middle,
        // and its bottom right quarter's.
        const Affine uprightToPage = exifUnitTransform(picture.header.orientation).inverted() * draw.matrix;
        expected += expectedLine(sheet, uprightToPage.map(QPointF(0.25, 0.75)), m.mark);
        expected += expectedLine(sheet, uprightToPage.map(QPointF(0.75, 0.25)), m.rest);
    }
    EXPECT_TRUE(fixtures::writeFile(pathBytes(out) + "/expected.txt", expected));
}

// Cancel while the pages are drawn stops the job between its pages and aborts the spooler's job:
// nothing of it reaches the print server (the runner counts the jobs it received).
TEST_F(WinePrintingTest, CancelWhileThePagesAreDrawnLeavesNothingToPrint)
{
    const std::vector<Paper> papers = papersOfPrinter(printers.papersOf(printer));
    ASSERT_FALSE(papers.empty());
    openOnLayoutPage(picturesIn("Cancelled", 3), papers.front().name);
    chooseLayout(QStringLiteral("Full page photo"));
    QObject::connect(wizard.get(), &PhotoPrintingWizard::jobProgress, wizard.get(), [this](qint64 done, qint64) {
        if (done > 0 && wizard->isVisible())
            wizard->button(QWizard::CancelButton)->click();
    });
    wizard->next();
    QTRY_VERIFY_WITH_TIMEOUT(!wizard->isVisible(), 120000);
    EXPECT_EQ(wizard->result(), int(QDialog::Rejected));
    // The job's thread has ended its document by the time the service has joined it.
    EXPECT_TRUE(service.shutDown(std::chrono::seconds(60)));
}

} // namespace
} // namespace qm
