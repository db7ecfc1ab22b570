/*
 * Drives the photo printing wizard page by page against fake printers, a fake shell and a save
 * callback, checking the picture list, the preview's page count, the PDF it writes, cancelling
 * mid-print, and a job sent to a second printer. SetUp writes four JPEG fixtures and one text file
 * named as a JPEG into a temporary folder, builds the wizard over their paths, and shows it. Each
 * test then moves on with next() or back() and reads widgets by their object names. The save
 * callback records each suggested path, runs onAsk if a test set one, and returns saveTo.
 */
#include "fakes/FakePrinters.h"
#include "fakes/FakeShell.h"
#include "fixtures/JpegFixtures.h"
#include "pdf/PdfReadBack.h"
#include "photoprint/PhotoPrintingWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qm {
namespace {

using fixtures::JpegSpec;

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true); // remembered choices go to a test location
        // The folder is kept as bytes, so every path stays as the file system names it; its last
        // part, holiday, reappears as the suggested holiday.pdf in the full-run test.
        folder = QFile::encodeName(dir.path()) + "/holiday";
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder)));
        // The four fixtures differ in colour, orientation tag, shape and kind (grey and CMYK), so
        // the list and the thumbnails see more than one sort of JPEG.
        const JpegSpec specs[] = {JpegSpec{.width = 300, .height = 200, .colour = Qt::blue},
                                  JpegSpec{.width = 300, .height = 200, .orientation = 6},
                                  JpegSpec{.width = 200, .height = 200, .kind = JpegSpec::Kind::Grey},
                                  JpegSpec{.width = 160, .height = 240, .kind = JpegSpec::Kind::Cmyk}};
        int n = 0;
        for (const JpegSpec& spec : specs) {
            // The names run p0.jpg to p3.jpg; the resolution label is later searched for p0.jpg.
            paths.append(folder + "/p" + QByteArray::number(n++) + ".jpg");
            ASSERT_TRUE(fixtures::writeFile(paths.back(), fixtures::makeJpeg(spec)));
        }
        // Inserting at index 2 puts the text file third, so the wizard's list row 2 is that file
        // and p2 and p3 move to rows 3 and 4, five rows in all.
        paths.insert(2, folder + "/notes.jpg");
        ASSERT_TRUE(fixtures::writeFile(paths[2], "plain text"));
        // With the first choice the full run is asked where to save; choosing Office instead ends
        // in one job on the fake and no save question.
        printers.names = {BuiltInPdfPrinter, QStringLiteral("Office")};
        wizard = std::make_unique<PhotoPrintingWizard>(
            paths, PhotoPrintingWizard::Services{printers, shell, [this](QWidget*, const QByteArray& suggested) {
                                                     suggestions.append(suggested);
                                                     if (onAsk)
                                                         onAsk();
                                                     return saveTo;
                                                 }});
        wizard->show();
        // Mouse and key clicks are only sent once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    }

    template <class T>
    T* find(const char* name) const
    {
        // An absent object name is recorded as a failure that carries the name.
        T* widget = wizard->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void chooseLayout(const QString& name)
    {
        auto* layouts = find<QListWidget>("layouts");
        // Matching only the start lets a test give a layout by its name alone, such as "20 x 25",
        // whatever else the item's text carries.
        const auto items = layouts->findItems(name, Qt::MatchStartsWith);
        ASSERT_FALSE(items.isEmpty()) << name.toStdString();
        layouts->setCurrentItem(items.first());
    }
    QString pageLabel() const { return find<QLabel>("pageLabel")->text(); }

    QTemporaryDir dir;
    QByteArray folder;
    QList<QByteArray> paths;
    FakePrinters printers;
    FakeShell shell;
    QByteArray saveTo;
    QList<QByteArray> suggestions;
    std::function<void()> onAsk;
    std::unique_ptr<PhotoPrintingWizard> wizard;
};

TEST_F(WizardTest, EveryPictureIsListedTickedUnlessItCannotBePrinted)
{
    auto* list = find<QListWidget>("pictureList");
    // Four pictures and the text file.
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("notes.jpg \u2014 not a JPEG file"));
    EXPECT_FALSE(list->item(2)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    // With nothing ticked the first page is not complete; Select all then ticks only the four
    // printable pictures.
    QTest::mouseClick(find<QPushButton>("clearAll"), Qt::LeftButton);
    EXPECT_FALSE(wizard->currentPage()->isComplete());
    QTest::mouseClick(find<QPushButton>("selectAll"), Qt::LeftButton);
    EXPECT_EQ(wizard->pictures().chosen().size(), 4u);
    // The thumbnails come from a worker thread, the unprintable file's never.
    QTRY_VERIFY(!list->item(0)->icon().isNull() && !list->item(4)->icon().isNull());
    EXPECT_TRUE(list->item(2)->icon().isNull());
}

TEST_F(WizardTest, PaperLayoutAndCopiesChangeThePagesOfThePreview)
{
    // The first next() leads to the page with printer and paper, the second to the layouts.
    wizard->next();
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("A4"));
    wizard->next();
    // Photo prints fill their frames and turn to match them, unless the user says otherwise.
    EXPECT_TRUE(find<QCheckBox>("fill")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("turn")->isChecked());
    chooseLayout(QStringLiteral("Full page photo"));
    // One photo per page over four pictures gives four pages.
    EXPECT_EQ(pageLabel(), QStringLiteral("Page 1 of 4"));
    QTest::mouseClick(find<QPushButton>("nextPage"), Qt::LeftButton);
    EXPECT_EQ(pageLabel(), QStringLiteral("Page 2 of 4"));
    chooseLayout(QStringLiteral("9 x 13 cm"));
    // All four fit on one A4 page, so three copies give three pages.
    EXPECT_EQ(pageLabel(), QStringLiteral("Page 1 of 1"));
    find<QSpinBox>("copies")->setValue(3);
    EXPECT_EQ(pageLabel(), QStringLiteral("Page 1 of 3"));
    EXPECT_TRUE(find<QListWidget>("layouts")->findItems(QStringLiteral("20 x 25"), Qt::MatchStartsWith).isEmpty());
    // The tiny fixtures print far below 150 dots per inch: each is named once.
    EXPECT_TRUE(find<QLabel>("resolution")->text().contains(QStringLiteral("p0.jpg")));
    // Going back and choosing Letter makes the layout list offer 20 x 25, which A4 did not.
    wizard->back();
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("Letter"));
    wizard->next();
    EXPECT_FALSE(find<QListWidget>("layouts")->findItems(QStringLiteral("20 x 25"), Qt::MatchStartsWith).isEmpty());
}

TEST_F(WizardTest, AFullRunWritesThePdfWhereTheUserSaidAndReportsIt)
{
    saveTo = folder + "/album.pdf";
    wizard->next();
    wizard->next();
    chooseLayout(QStringLiteral("13 x 18 cm"));
    wizard->next();
    // Printing runs asynchronously, so the test polls until the done page is shown.
    QTRY_COMPARE(wizard->currentId(), int(PhotoPrintingWizard::DonePage));
    // The save question is asked exactly once, with the folder's name plus .pdf as the suggestion.
    EXPECT_EQ(suggestions, QList<QByteArray>{folder + "/holiday.pdf"});
    ASSERT_TRUE(readback::qpdfCheckPasses(saveTo));
    QPDF pdf;
    pdf.processFile(saveTo.constData());
    EXPECT_EQ(readback::pagesOf(pdf).size(), 2u);
    const QString summary = find<QLabel>("summary")->text();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Saved ") + QString::fromUtf8(saveTo) + QStringLiteral(": 2 pages")));
    // The summary names the file that was skipped and why.
    EXPECT_TRUE(summary.contains(QStringLiteral("notes.jpg: not a JPEG file")));
    QTest::mouseClick(find<QPushButton>("openPdf"), Qt::LeftButton);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].file, "file://" + saveTo);
    // Return finishes, as on every page, even with the button focused by that click.
    QTest::keyClick(find<QPushButton>("openPdf"), Qt::Key_Return);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    // The Return key accepted the wizard without pressing Open again: still a single shell call.
    EXPECT_EQ(shell.calls.size(), 1u);
}

TEST_F(WizardTest, CancellingWhileItPrintsClosesTheWizardAndLeavesNoFile)
{
    saveTo = folder + "/album.pdf";
    // A zero-delay timer defers the click until the callback has returned and control is back in
    // the event loop, so the cancel lands while printing.
    onAsk = [this] { QTimer::singleShot(0, find<QPushButton>("cancelPrinting"), &QPushButton::click); };
    wizard->next();
    wizard->next();
    wizard->next();
    QTRY_VERIFY(!wizard->isVisible());
    EXPECT_EQ(wizard->result(), int(QDialog::Rejected));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(saveTo)));
    // QDir::Hidden also counts partial files whose names start with a dot.
    EXPECT_EQ(QDir(QFile::decodeName(folder)).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden).size(),
              0);
}

TEST_F(WizardTest, AnotherPrinterGetsTheSamePdfAsOneJobWithThePaper)
{
    wizard->next();
    // Printer and paper are both chosen on the first page.
    find<QComboBox>("printer")->setCurrentText(QStringLiteral("Office"));
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("10 x 15 cm"));
    wizard->next();
    wizard->next();
    QTRY_COMPARE(wizard->currentId(), int(PhotoPrintingWizard::DonePage));
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].printer, QStringLiteral("Office"));
    // The 10 x 15 cm paper reaches the job as the media name Custom.100x150mm.
    EXPECT_EQ(printers.jobs[0].media, QStringLiteral("Custom.100x150mm"));
    EXPECT_TRUE(suggestions.isEmpty());
    EXPECT_TRUE(find<QLabel>("summary")->text().startsWith(QStringLiteral("Office accepted the print as job 42")));
}

} // namespace
} // namespace qm
