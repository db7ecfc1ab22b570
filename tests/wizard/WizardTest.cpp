#include "fakes/HeldJob.h"
#include "fixtures/NativePath.h"
#include "pdf/PdfReadBack.h"
#include "photoprint/CaptionStrip.h"
#include "platform/PathText.h"
#include "platform/PrinterService.h"
#include "wizard/PagePreview.h"
#include "wizard/WizardDonePage.h"
#include "wizard/WizardFixture.h"

#include "QtChecks.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>

#include <tuple>
#include <utility>

namespace qm {
namespace {

using fixtures::JpegSpec;

TEST_F(WizardTest, EveryPictureIsListedTickedUnlessItCannotBePrinted)
{
    auto* list = find<QListWidget>("pictureList");
    ASSERT_EQ(list->count(), 5);
    QTRY_VERIFY(wizard->currentPage()->isComplete()); // once every header is read
    EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("notes.jpg \u2014 not a JPEG file"));
    EXPECT_FALSE(list->item(2)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    QTest::mouseClick(find<QPushButton>("clearAll"), Qt::LeftButton);
    EXPECT_FALSE(wizard->currentPage()->isComplete());
    QTest::mouseClick(find<QPushButton>("selectAll"), Qt::LeftButton);
    EXPECT_EQ(wizard->pictures().chosen().size(), 4u);
    // The thumbnails come from a worker thread, the unprintable file's never.
    const auto& all = wizard->pictures().all();
    QTRY_VERIFY(!all[0].thumbnail.isNull() && !all[4].thumbnail.isNull());
    EXPECT_TRUE(all[2].thumbnail.isNull());
    // Its row keeps the empty placeholder; the others show their thumbnails.
    EXPECT_NE(list->item(0)->icon().cacheKey(), list->item(2)->icon().cacheKey());
}

// The headers are read on a thread of their own: nothing is known of a picture until the GUI thread
// takes its result in, and leaving the first page takes in those still being read.
TEST_F(WizardTest, HeadersAreReadOffTheGuiThread)
{
    WizardPictures pictures(paths, {}, threadPriority);
    QSignalSpy inspected(&pictures, &WizardPictures::inspected);
    EXPECT_FALSE(pictures.allInspected());
    EXPECT_EQ(pictures.chosenCount(), 0);
    QTRY_VERIFY(pictures.allInspected());
    EXPECT_EQ(inspected.count(), 5);
    EXPECT_EQ(pictures.chosenCount(), 4);
    ASSERT_EQ(pictures.refused().size(), 1u);
    EXPECT_EQ(pictures.refused()[0].second, QStringLiteral("not a JPEG file"));

    WizardPictures hurried(paths, {}, threadPriority);
    hurried.finishInspection();
    EXPECT_TRUE(hurried.allInspected());
    EXPECT_EQ(hurried.chosen().size(), 4u);

    // Ticks taken away before the headers arrive stay away.
    WizardPictures cleared(paths, {}, threadPriority);
    for (int i = 0; i < static_cast<int>(paths.size()); ++i)
        cleared.setTicked(i, i == 0);
    QTRY_VERIFY(cleared.allInspected());
    ASSERT_EQ(cleared.chosen().size(), 1u);
    EXPECT_EQ(cleared.chosen()[0].path, paths[0]);
}

TEST_F(WizardTest, PaperLayoutAndCopiesChangeThePagesOfThePreview)
{
    wizard->next();
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("A4"));
    wizard->next();
    // Photo prints fill their frames and turn to match them, unless the user says otherwise.
    EXPECT_TRUE(find<QRadioButton>("fill")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("turn")->isChecked());
    chooseLayout(QStringLiteral("Full page photo"));
    EXPECT_EQ(pageLabel(), QStringLiteral("Page 1 of 4"));
    QTest::mouseClick(find<QPushButton>("nextPage"), Qt::LeftButton);
    EXPECT_EQ(pageLabel(), QStringLiteral("Page 2 of 4"));
    chooseLayout(QStringLiteral("9 x 13 cm"));
    EXPECT_EQ(pageLabel(), QStringLiteral("Page 1 of 1"));
    find<QSpinBox>("copies")->setValue(3);
    EXPECT_EQ(pageLabel(), QStringLiteral("Page 1 of 3"));
    // A layout the paper cannot take keeps its row, disabled: the rows never move with the paper.
    auto* layouts = find<QListWidget>("layouts");
    const int rows = layouts->count();
    const auto bigPrints = [layouts] {
        const auto found = layouts->findItems(QStringLiteral("20 x 25"), Qt::MatchStartsWith);
        return found.isEmpty() ? nullptr : found.first();
    };
    ASSERT_NE(bigPrints(), nullptr);
    EXPECT_FALSE(bigPrints()->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(bigPrints()->toolTip().contains(QStringLiteral("No frame of this size fits on A4")));
    const int bigPrintsRow = layouts->row(bigPrints());
    // The tiny fixtures print far below 150 dots per inch: each is named once.
    EXPECT_TRUE(find<QLabel>("resolution")->text().contains(QStringLiteral("p0.jpg")));
    wizard->back();
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("Letter"));
    wizard->next();
    EXPECT_EQ(layouts->count(), rows);
    EXPECT_EQ(layouts->row(bigPrints()), bigPrintsRow);
    EXPECT_TRUE(bigPrints()->flags() & Qt::ItemIsEnabled);
}

// The layout page says what will come out, offers only the choices that change something (the
// others say why not), starts again at page 1 on a new layout or paper, and never moves a choice
// when a warning comes or goes.
TEST_F(WizardTest, TheLayoutPageSaysWhatComesOutAndOffersOnlyChoicesThatApply)
{
    wizard->next();
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("A4"));
    wizard->next();
    chooseLayout(QStringLiteral("Full page photo"));
    QTest::mouseClick(find<QPushButton>("nextPage"), Qt::LeftButton);
    EXPECT_EQ(pageLabel(), QStringLiteral("Page 2 of 4"));
    EXPECT_TRUE(find<QLabel>("layoutSummary")->text().startsWith(QStringLiteral("4 pages, a PDF of about ")));
    struct Offered {
        const char* choice;
        bool enabled;
        const char* why; // in the tip when disabled
    };
    // A choice not offered says why in a line under it, seen without hovering.
    const auto expectOffered = [this](const char* layout, std::initializer_list<Offered> choices) {
        for (const Offered& o : choices) {
            QWidget* choice = find<QWidget>(o.choice);
            EXPECT_EQ(choice->isEnabled(), o.enabled) << layout << ": " << o.choice;
            EXPECT_TRUE(choice->toolTip().contains(QString::fromUtf8(o.why))) << layout << ": " << o.choice;
            auto* reason = find<QLabel>((std::string(o.choice) + "Reason").c_str());
            EXPECT_EQ(reason->isVisible(), !o.enabled) << layout << ": " << o.choice;
            if (!o.enabled) {
                EXPECT_TRUE(reason->text().contains(QString::fromUtf8(o.why))) << layout << ": " << o.choice;
            }
        }
    };
    expectOffered("full page", {{"turn", false, "turned to its picture"},
                                {"cutGuides", false, "nothing to cut apart"},
                                {"captions", true, ""},
                                {"contactPictures", false, "Only a contact sheet"}});
    // The paper's orientation, chosen a page before, does not turn a full page: both pages say so.
    EXPECT_TRUE(find<QLabel>("layoutReason")->isVisible());
    EXPECT_TRUE(find<QLabel>("layoutReason")->text().contains(QStringLiteral("its own orientation")));
    find<QComboBox>("captions")->setCurrentIndex(static_cast<int>(CaptionChoice::None));
    wizard->back();
    EXPECT_FALSE(find<QRadioButton>("landscape")->isEnabled());
    EXPECT_TRUE(find<QLabel>("orientationIgnored")->isVisible());
    wizard->next();
    const QRect copiesBefore = find<QSpinBox>("copies")->geometry();
    const QString warningBefore = find<QLabel>("resolution")->text();
    chooseLayout(QStringLiteral("Contact sheet"));
    EXPECT_EQ(pageLabel(), QStringLiteral("Page 1 of 1"));
    expectOffered("contact sheet", {{"turn", false, "upright"},
                                    {"cutGuides", false, "not cut apart"},
                                    {"captions", false, "always names"},
                                    {"contactPictures", true, "quality 90"}});
    // The names a contact sheet always prints are what its caption choice shows.
    EXPECT_EQ(find<QComboBox>("captions")->currentIndex(), static_cast<int>(CaptionChoice::FileName));
    EXPECT_FALSE(find<QLabel>("layoutReason")->isVisible());
    EXPECT_NE(find<QLabel>("resolution")->text(), warningBefore);
    EXPECT_EQ(find<QSpinBox>("copies")->geometry(), copiesBefore);
    chooseLayout(QStringLiteral("9 x 13 cm"));
    expectOffered("9 x 13", {{"turn", true, ""}, {"cutGuides", true, ""}, {"contactPictures", false, "Only"}});
    EXPECT_EQ(find<QComboBox>("captions")->currentIndex(), static_cast<int>(CaptionChoice::None)); // the user's own
    EXPECT_EQ(wizard->options().captions, CaptionChoice::None);
    wizard->back();
    EXPECT_TRUE(find<QRadioButton>("landscape")->isEnabled());
    EXPECT_FALSE(find<QLabel>("orientationIgnored")->isVisible());
    wizard->next();
    find<QSpinBox>("copies")->setValue(3);
    QTest::mouseClick(find<QPushButton>("nextPage"), Qt::LeftButton);
    EXPECT_EQ(pageLabel(), QStringLiteral("Page 2 of 3"));
    wizard->back();
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("A5"));
    wizard->next();
    EXPECT_TRUE(pageLabel().startsWith(QStringLiteral("Page 1 of ")));
}

// Shown whole, a landscape and a portrait picture side by side each have their caption right under
// them, at the same small gap on every layout, and nearer their own picture than any other.
TEST_F(WizardTest, EachCaptionStandsUnderItsOwnPictureAsDrawn)
{
    wizard->next();
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("A4"));
    wizard->next();
    find<QRadioButton>("wholePictures")->setChecked(true);
    find<QSpinBox>("copies")->setValue(3); // a contact sheet of three rows
    // The space between two rectangles, 0 where they meet.
    const auto apart = [](const QRectF& a, const QRectF& b) {
        const double dx = std::max({0.0, a.left() - b.right(), b.left() - a.right()});
        const double dy = std::max({0.0, a.top() - b.bottom(), b.top() - a.bottom()});
        return std::hypot(dx, dy);
    };
    std::optional<double> firstGap;
    for (const char* layout : {"Contact sheet", "10 x 15 cm", "Full page photo"}) {
        SCOPED_TRACE(layout);
        chooseLayout(QString::fromLatin1(layout));
        find<QComboBox>("captions")->setCurrentIndex(static_cast<int>(CaptionChoice::FileName));
        const PdfDocument document = wizard->plannedDocument();
        ASSERT_FALSE(document.pages.empty());
        for (const PdfPage& page : document.pages) {
            ASSERT_EQ(page.texts.size(), page.draws.size());
            for (size_t i = 0; i < page.texts.size(); ++i) {
                const PdfText& text = page.texts[i];
                // The line from its descent to its ascent, in PDF coordinates.
                const QRectF line(text.baseline.x(), text.baseline.y() - 0.25 * text.size,
                                  text.caption.width * text.size, text.size);
                const QRectF own = drawnArea(page.draws[i]);
                const double gap = own.top() - line.bottom();
                EXPECT_GT(gap, 0) << "caption " << i << " runs into its picture";
                EXPECT_NEAR(gap, firstGap.value_or(gap), 0.01) << "caption " << i;
                firstGap = firstGap.value_or(gap);
                for (size_t j = 0; j < page.draws.size(); ++j) {
                    if (j != i) {
                        EXPECT_LT(apart(line, own), apart(line, drawnArea(page.draws[j])))
                            << "caption " << i << " is nearer picture " << j;
                    }
                }
            }
        }
    }
    // The contact sheet's row holds a landscape picture beside portrait ones: the test has both.
    chooseLayout(QStringLiteral("Contact sheet"));
    const PdfPage sheet = wizard->plannedDocument().pages.at(0);
    const auto shapes = std::count_if(sheet.draws.begin(), sheet.draws.end(),
                                      [](const PdfDraw& d) { return drawnArea(d).width() > drawnArea(d).height(); });
    EXPECT_GT(shapes, 0);
    EXPECT_LT(shapes, static_cast<long>(sheet.draws.size()));
}

// A queue's printer offers its own papers with its margins; borderless only where it prints to
// the edges, and a frame the size of the paper only then.
TEST_F(WizardTest, AQueueOffersItsPrintersOwnPapersAndBorderlessWhereItHasIt)
{
    printers.descriptions[QStringLiteral("Office")] =
        PrinterDescription{QStringLiteral("Office"), QStringLiteral("Colour laser"), QStringLiteral("Room 2")};
    PrinterPapers papers;
    papers.media = {{"na_number-10_4.125x9.5in", "Envelope #10", 10478, 24130, 500, 500, 500, 500},
                    {"iso_a4_210x297mm", "A4", 21000, 29700, 500, 500, 500, 500},
                    {"na_index-4x6_4x6in", "4 x 6 in", 10160, 15240, 0, 0, 0, 0}};
    papers.defaultMedia = "iso_a4_210x297mm";
    printers.paperLists[QStringLiteral("Office")] = papers;
    printers.names.append(QStringLiteral("Home"));
    printers.defaultName = QStringLiteral("Home");
    wizard->next();
    auto* printer = find<QComboBox>("printer");
    QTRY_VERIFY(printer->findData(QStringLiteral("Office")) >= 0);
    // The system's default first after the built-in printer, and chosen.
    EXPECT_EQ(printer->itemData(1).toString(), QStringLiteral("Home"));
    EXPECT_EQ(printer->currentData().toString(), QStringLiteral("Home"));
    printer->setCurrentIndex(printer->findData(QStringLiteral("Office")));
    EXPECT_EQ(printer->currentText(), QStringLiteral("Colour laser \u2014 Room 2"));
    EXPECT_EQ(find<QLabel>("printerQueue")->text(), QStringLiteral("Queue: Office"));
    auto* paper = find<QComboBox>("paper");
    QTRY_COMPARE(paper->count(), 3);
    // Photo papers first, then office papers, envelopes last; the printer's default chosen.
    EXPECT_EQ(paper->itemText(0), QStringLiteral("4 x 6 in, borderless"));
    EXPECT_EQ(paper->itemText(1), QStringLiteral("A4"));
    EXPECT_EQ(paper->itemText(2), QStringLiteral("Envelope #10"));
    EXPECT_EQ(paper->currentText(), QStringLiteral("A4"));
    auto* margins = find<QComboBox>("margins");
    EXPECT_EQ(margins->itemText(int(MarginChoice::Printer)), QStringLiteral("Printer's margins"));
    auto* borderless = qobject_cast<QStandardItemModel*>(margins->model())->item(int(MarginChoice::Borderless));
    paper->setCurrentText(QStringLiteral("A4"));
    EXPECT_FALSE(borderless->isEnabled());
    EXPECT_FALSE(borderless->toolTip().isEmpty());
    // The printer's own margin is shown (greyed) while it is the choice.
    auto* margin = find<QDoubleSpinBox>("customMargin");
    EXPECT_DOUBLE_EQ(margin->value(), 5.0);
    EXPECT_FALSE(margin->isEnabled());
    paper->setCurrentText(QStringLiteral("4 x 6 in, borderless")); // the only way the printer takes it
    EXPECT_TRUE(borderless->isEnabled());
    margins->setCurrentIndex(int(MarginChoice::Borderless));
    wizard->next();
    EXPECT_EQ(wizard->options().paper.media, QStringLiteral("na_index-4x6_4x6in"));
    EXPECT_EQ(wizard->options().margins, MarginChoice::Borderless);
    const auto photoPrints = [this] {
        return find<QListWidget>("layouts")->findItems(QStringLiteral("4 x 6 in"), Qt::MatchExactly).value(0);
    };
    ASSERT_NE(photoPrints(), nullptr);
    EXPECT_TRUE(photoPrints()->flags() & Qt::ItemIsEnabled);
    wizard->back();
    margins->setCurrentIndex(int(MarginChoice::Custom));
    find<QDoubleSpinBox>("customMargin")->setValue(3);
    wizard->next();
    ASSERT_NE(photoPrints(), nullptr);
    EXPECT_FALSE(photoPrints()->flags() & Qt::ItemIsEnabled);
    // The built-in printer has no margins of its own to show, and no queue.
    wizard->back();
    printer->setCurrentIndex(printer->findData(BuiltInPdfPrinter));
    EXPECT_EQ(margins->itemText(int(MarginChoice::Printer)), QStringLiteral("Standard"));
    EXPECT_FALSE(find<QLabel>("printerQueue")->isVisible());
    EXPECT_FALSE(find<QLabel>("lookingForPrinters")->isVisible()); // nor an empty row
}

// Moving a picture in its frame lasts through Back and Next, and ends with the layout; a custom
// frame size plans frames of that size; captions and cut guides are remembered for the next time.
TEST_F(WizardTest, FramingsLastUntilTheLayoutChangesAndCustomSizesCaptionsAndGuidesApply)
{
    wizard->next();
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("A4"));
    wizard->next();
    chooseLayout(QStringLiteral("10 x 15 cm"));
    auto* preview = find<PagePreview>("preview");
    const PdfDocument planned = wizard->plannedDocument();
    const PdfPage& page = planned.pages.at(0);
    const QTransform pageToWidget = [&] {
        const double scale =
            std::min((preview->width() - 16) / page.size.width(), (preview->height() - 16) / page.size.height());
        const QSizeF shown = page.size * scale;
        return QTransform(scale, 0, 0, -scale, (preview->width() - shown.width()) / 2,
                          (preview->height() - shown.height()) / 2 + shown.height());
    }();
    const QPointF centre = pageToWidget.map(page.draws.at(0).matrix.mapRect(QRectF(0, 0, 1, 1)).center());
    QWheelEvent wheel(centre, preview->mapToGlobal(centre), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview, &wheel);
    ASSERT_EQ(wizard->options().framing.size(), 1u);
    EXPECT_NEAR(wizard->options().framing.begin()->second.zoom, 1.21, 1e-9);
    wizard->back();
    wizard->next();
    EXPECT_EQ(wizard->options().framing.size(), 1u);
    chooseLayout(QStringLiteral("9 x 13 cm"));
    EXPECT_TRUE(wizard->options().framing.empty());

    chooseLayout(QStringLiteral("Custom size"));
    find<QDoubleSpinBox>("customWidth")->setValue(50);
    find<QDoubleSpinBox>("customHeight")->setValue(70);
    const PdfDocument custom = wizard->plannedDocument();
    ASSERT_FALSE(custom.pages.empty());
    const QRectF frame = custom.pages[0].draws[0].clip ? *custom.pages[0].draws[0].clip
                                                       : custom.pages[0].draws[0].matrix.mapRect(QRectF(0, 0, 1, 1));
    EXPECT_TRUE(std::abs(frame.width() - 50 * pointsPerMm) < 0.01 ||
                std::abs(frame.height() - 50 * pointsPerMm) < 0.01);
    find<QDoubleSpinBox>("customWidth")->setValue(900); // larger than A4
    EXPECT_TRUE(wizard->plannedDocument().pages.empty());
    EXPECT_TRUE(find<QLabel>("resolution")->text().contains(QStringLiteral("No frame of this size fits")));

    chooseLayout(QStringLiteral("10 x 15 cm"));
    find<QCheckBox>("cutGuides")->setChecked(true);
    find<QComboBox>("captions")->setCurrentIndex(static_cast<int>(CaptionChoice::DateTaken));
    EXPECT_FALSE(wizard->plannedDocument().pages.at(0).guides.empty());
    EXPECT_FALSE(wizard->plannedDocument().pages.at(0).texts.empty());
    wizard->accept(); // the choices are remembered as the layout page is left
    wizard = std::make_unique<PhotoPrintingWizard>(
        paths,
        PhotoPrintingWizard::Services{
            printerService, shell, threadPriority, [](QWidget*, const QByteArray&) { return QByteArray(); }, {}});
    EXPECT_TRUE(wizard->options().cutGuides);
    EXPECT_EQ(wizard->options().captions, CaptionChoice::DateTaken);
    EXPECT_TRUE(wizard->options().framing.empty()); // a job's own, never remembered
}

TEST_F(WizardTest, AFullRunWritesThePdfWhereTheUserSaidAndReportsIt)
{
    saveTo = folder + "/album.pdf";
    wizard->next();
    wizard->next();
    chooseLayout(QStringLiteral("13 x 18 cm"));
    wizard->next();
    QTRY_COMPARE(wizard->currentId(), int(PhotoPrintingWizard::DonePage));
    EXPECT_EQ(suggestions, QList<QByteArray>{folder + "/holiday.pdf"});
    ASSERT_TRUE(readback::qpdfCheckPasses(saveTo));
    QPDF pdf;
    pdf.processFile(saveTo.constData());
    EXPECT_EQ(readback::pagesOf(pdf).size(), 2u);
    const QString summary = find<QLabel>("summary")->text();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Saved ") + shownPath(saveTo) + QStringLiteral(": 2 pages")));
    EXPECT_TRUE(summary.contains(QStringLiteral("notes.jpg: not a JPEG file")));
    QTest::mouseClick(find<QPushButton>("openPdf"), Qt::LeftButton);
    ASSERT_EQ(shell.documents.size(), 1u);
    EXPECT_EQ(shell.documents[0].address, QUrl::fromLocalFile(pathText(saveTo)).toEncoded());
    EXPECT_TRUE(find<QLabel>("nothingOpened")->text().isEmpty());
    // Without a program for PDF files the page says so, and where the file is.
    shell.nothingToOpenWith = true;
    QTest::mouseClick(find<QPushButton>("openPdf"), Qt::LeftButton);
    EXPECT_EQ(find<QLabel>("nothingOpened")->text(),
              QStringLiteral("No program to show PDF files was found on this computer. The PDF is saved as ") +
                  shownPath(saveTo));
    // Return finishes, as on every page, even with the button focused by that click.
    QTest::keyClick(find<QPushButton>("openPdf"), Qt::Key_Return);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(shell.documents.size(), 2u);
}

TEST_F(WizardTest, AnotherPrinterGetsTheSamePdfStreamedAsOneJobWithThePhotoOptions)
{
    wizard->next();
    find<QComboBox>("printer")->setCurrentText(QStringLiteral("Office"));
    QTRY_COMPARE(find<QComboBox>("printer")->findText(QStringLiteral("Office")) >= 0, true);
    find<QComboBox>("printer")->setCurrentText(QStringLiteral("Office"));
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("A4"));
    find<QRadioButton>("landscape")->setChecked(true);
    wizard->next();
    chooseLayout(QStringLiteral("9 x 13 cm"));
    wizard->next();
    QTRY_COMPARE(wizard->currentId(), int(PhotoPrintingWizard::DonePage));
    ASSERT_EQ(printers.jobCount(), 1u);
    const FakePrinters::Job job = printers.job(0);
    EXPECT_EQ(job.printer, QStringLiteral("Office"));
    EXPECT_EQ(job.title, QStringLiteral("holiday")); // named after the pictures' folder
    EXPECT_TRUE(job.finished);
    EXPECT_EQ(job.option("media"), "iso_a4_210x297mm");
    EXPECT_EQ(job.option("print-scaling"), "none");
    // Landscape A4 goes as the paper is fed, portrait, its drawing turned onto it, and says so.
    EXPECT_EQ(job.option("orientation-requested"), "3");
    EXPECT_TRUE(job.data.startsWith("%PDF-1.4") && job.data.trimmed().endsWith("%%EOF"));
    EXPECT_TRUE(job.data.contains("/MediaBox [0 0 595 842]"));
    EXPECT_TRUE(job.data.contains("0 1 -1 0 595 0 cm"));
    EXPECT_TRUE(suggestions.isEmpty());
    EXPECT_TRUE(find<QLabel>("summary")->text().startsWith(QStringLiteral("Office accepted the print as job 42")));
    // The Done page follows what the queue says of the job.
    QTRY_COMPARE(find<QLabel>("jobState")->text(),
                 QStringLiteral("No word of the job from the print server yet; asking again."));
    printers.setState(PrinterJobState{PrinterJobState::Kind::Stopped, QStringLiteral("Out of paper")});
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>("jobState")->text(), QStringLiteral("Stopped: Out of paper"), 5000);
    QTest::keyClick(wizard.get(), Qt::Key_Return);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
}

TEST(JobStateTextTest, TheQueuesWordsReadAsAPersonWouldSayThem)
{
    using Kind = PrinterJobState::Kind;
    const std::pair<PrinterJobState, QString> cases[] = {
        {{Kind::Pending, {}}, QStringLiteral("Waiting for the printer.")},
        {{Kind::Processing, QStringLiteral("Printing.")}, QStringLiteral("Printing.")},
        {{Kind::Processing, QStringLiteral("Printing page 3 of 40")}, QStringLiteral("Printing page 3 of 40.")},
        {{Kind::Processing, QStringLiteral("Warming up")}, QStringLiteral("Printing: Warming up")},
        {{Kind::Completed, {}}, QStringLiteral("Printed.")},
        {{Kind::Processing, QStringLiteral("The printer may not exist or is unavailable at this time."), true},
         QStringLiteral("The printer is not answering; the job waits in the queue.")},
        {{Kind::Pending, {}, true}, QStringLiteral("The printer is not answering; the job waits in the queue.")},
        {{Kind::Completed, QStringLiteral("The printer may not exist or is unavailable at this time."), true},
         QStringLiteral("Printed.")},
        {{Kind::Stopped, QStringLiteral(" Out of paper ")}, QStringLiteral("Stopped: Out of paper")},
        {{Kind::Unknown, QStringLiteral("ignored")},
         QStringLiteral("No word of the job from the print server yet; asking again.")},
    };
    for (const auto& [state, text] : cases)
        EXPECT_EQ(jobStateText(state), text) << text.toStdString();
}

TEST_F(WizardTest, BackWhileAJobRunsDoesNotStartASecondOne)
{
    HeldJob held(printers);
    wizard->next();
    QTRY_VERIFY(find<QComboBox>("printer")->findText(QStringLiteral("Office")) >= 0);
    find<QComboBox>("printer")->setCurrentText(QStringLiteral("Office"));
    wizard->next();
    wizard->next();
    QTRY_VERIFY(held.reached());
    EXPECT_FALSE(wizard->button(QWizard::BackButton)->isEnabled());
    EXPECT_FALSE(wizard->button(QWizard::NextButton)->isEnabled());
    wizard->button(QWizard::BackButton)->click();
    EXPECT_EQ(wizard->currentId(), int(PhotoPrintingWizard::PrintingPage));
    held.release();
    QTRY_COMPARE(wizard->currentId(), int(PhotoPrintingWizard::DonePage));
    EXPECT_EQ(printers.jobCount(), 1u);
}

TEST_F(WizardTest, AFailureSaysWhyOnceAndOffersBackAndCancel)
{
    saveTo = folder + "/missing/album.pdf";
    wizard->next();
    wizard->next();
    wizard->next();
    // The reason is the system's own words for a missing folder, in its language.
    const QString saying = QStringLiteral("Cannot write in the folder of the PDF: ");
    QTRY_VERIFY(find<QLabel>("status")->text().startsWith(saying));
    const QString failure = find<QLabel>("status")->text();
    EXPECT_GT(failure.size(), saying.size());
    EXPECT_TRUE(wizard->button(QWizard::BackButton)->isEnabled());
    EXPECT_FALSE(wizard->button(QWizard::NextButton)->isEnabled());
    wizard->button(QWizard::BackButton)->click();
    EXPECT_EQ(wizard->currentId(), int(PhotoPrintingWizard::LayoutPage));
    wizard->next();
    QTRY_COMPARE(find<QLabel>("status")->text(), failure);
    wizard->button(QWizard::CancelButton)->click();
    EXPECT_FALSE(wizard->isVisible()); // no job runs after a failure: Cancel closes at once
}

TEST_F(WizardTest, StoredThumbnailsOfTheMainWindowAreUsedAsTheyAre)
{
    const QByteArray red = fixtures::makeJpeg(JpegSpec{.width = 8, .height = 8, .colour = Qt::red});
    PhotoPrintingWizard withStored(
        paths,
        PhotoPrintingWizard::Services{printerService, shell, threadPriority, {}, [&](const QList<QByteArray>& asked) {
                                          std::vector<QByteArray> stored(static_cast<size_t>(asked.size()));
                                          stored[0] = red;
                                          return stored;
                                      }});
    QTRY_VERIFY(!withStored.pictures().all()[0].thumbnail.isNull() &&
                !withStored.pictures().all()[1].thumbnail.isNull());
    const QImage first = withStored.pictures().all()[0].thumbnail;
    EXPECT_EQ(first.size(), QSize(8, 8)); // the stored one, not a new one of the blue 300 x 200 file
    EXPECT_GT(qRed(first.pixel(4, 4)), 200);
    EXPECT_LT(qBlue(first.pixel(4, 4)), 60);
    EXPECT_EQ(withStored.pictures().all()[1].thumbnail.size(), QSize(170, 255)); // built upright: none was stored
    EXPECT_GE(threadPriority.lowered.load(), 1);
}

// Every way a user stops a print, on the built-in printer and on a queue: the wizard closes at
// once, also while the queue's cancel waits on a server that does not answer, and nothing of the
// job is left.
enum class Stop { CancelButton, Escape, CloseButton, OwnerGoesAway };
using StopCase = std::tuple<Stop, bool /* queue */>;

class WizardStopTest : public WizardTest, public ::testing::WithParamInterface<StopCase> {
protected:
    WizardStopTest()
    {
        printers.duringCancel = [this] {
            m_cancelReached.release();
            m_cancelGoesOn.acquire();
        };
    }
    // A failed check never leaves the job's thread waiting in its cancel, and the thread is gone
    // before what it waits on.
    ~WizardStopTest() override
    {
        wizard.reset();
        m_cancelGoesOn.release();
        held.release();
        EXPECT_TRUE(printerService.shutDown(std::chrono::seconds(60)));
    }

    void stop()
    {
        switch (std::get<0>(GetParam())) {
        case Stop::CancelButton:
            wizard->button(QWizard::CancelButton)->click();
            break;
        case Stop::Escape:
            QTest::keyClick(wizard->currentPage(), Qt::Key_Escape); // as from the page that has the focus
            break;
        case Stop::CloseButton:
            wizard->close();
            break;
        case Stop::OwnerGoesAway:
            // The main window's end takes its wizard with it.
            wizard.reset();
            break;
        }
    }
    bool cancelReached() const { return m_cancelReached.available() > 0; }
    void letCancelGoOn() { m_cancelGoesOn.release(); }

    HeldJob held{printers}; // a queue's job waits in the middle of its document

private:
    QSemaphore m_cancelReached, m_cancelGoesOn;
};

TEST_P(WizardStopTest, StopsTheJobAndLeavesNothing)
{
    const bool queue = std::get<1>(GetParam());
    if (!queue) {
        // A picture of 256 MB, so the job is still copying when the stop comes: 4096 comments of
        // 64 kB after its start marker, written one by one rather than built whole in memory.
        const QByteArray small = fixtures::makeJpeg(JpegSpec{.width = 64, .height = 48});
        const QByteArray comment = "\xFF\xFE\xFF\xFF" + QByteArray(65533, 'c');
        QFile big(pathText(paths[0]));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
        big.write(small.left(2));
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ(big.write(comment), comment.size());
        big.write(small.mid(2));
        big.close();
        // Seven more names for it: 2 GB to write, so the stop comes long before the end.
        for (int i = 0; i < 7; ++i) {
            paths.append(folder + "/big" + QByteArray::number(i) + ".jpg");
            std::error_code error;
            std::filesystem::create_hard_link(fixtures::nativePath(paths[0]), fixtures::nativePath(paths.back()),
                                              error);
            ASSERT_FALSE(error) << error.message();
        }
    }
    // On the built-in printer the stop comes as soon as the job has started.
    wizard = std::make_unique<PhotoPrintingWizard>(
        paths, PhotoPrintingWizard::Services{printerService,
                                             shell,
                                             threadPriority,
                                             [this](QWidget*, const QByteArray&) {
                                                 QTimer::singleShot(0, [this] { stop(); });
                                                 return saveTo;
                                             },
                                             {}});
    wizard->show();
    saveTo = folder + "/album.pdf";
    ASSERT_TRUE(fixtures::writeFile(saveTo, "old contents"));
    wizard->next();
    if (queue) {
        QTRY_VERIFY(find<QComboBox>("printer")->findText(QStringLiteral("Office")) >= 0);
        find<QComboBox>("printer")->setCurrentText(QStringLiteral("Office"));
    }
    QPointer<PhotoPrintingWizard> watched = wizard.get();
    wizard->next();
    wizard->next();
    if (queue) {
        QTRY_VERIFY(held.reached()); // the job holds in the middle of its document
        stop();
        held.release();
        QTRY_VERIFY(cancelReached()); // and now its cancel waits on the server
    } else {
        QTRY_VERIFY(!watched || !wizard->isVisible() || (wizard->job() && !wizard->jobRunning()));
    }
    if (watched) {
        EXPECT_FALSE(wizard->isVisible());
        EXPECT_EQ(wizard->result(), int(QDialog::Rejected));
        EXPECT_FALSE(wizard->jobRunning());
    }
    if (queue) {
        EXPECT_FALSE(printers.job(0).cancelled); // not yet: the server still holds the cancel
        letCancelGoOn();
        QTRY_VERIFY(printers.job(0).cancelled);
    }
    QFile old(pathText(saveTo));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents"));
    EXPECT_EQ(QDir(pathText(folder)).entryList({QStringLiteral(".quillmere*")}, QDir::Files | QDir::Hidden),
              QStringList());
    for (size_t i = 0; i < printers.jobCount(); ++i) {
        EXPECT_FALSE(printers.job(i).finished);
        EXPECT_TRUE(printers.job(i).cancelled);
    }
    EXPECT_EQ(printers.jobCount(), queue ? 1u : 0u);
}

std::string stopCaseName(const ::testing::TestParamInfo<StopCase>& info)
{
    static const char* const names[] = {"Cancel", "Escape", "CloseButton", "OwnerGoesAway"};
    return std::string(names[static_cast<int>(std::get<0>(info.param))]) +
           (std::get<1>(info.param) ? "OnAQueue" : "OnTheBuiltInPrinter");
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WizardStopTest,
                         ::testing::Combine(::testing::Values(Stop::CancelButton, Stop::Escape, Stop::CloseButton,
                                                              Stop::OwnerGoesAway),
                                            ::testing::Bool()),
                         stopCaseName);

} // namespace
} // namespace qm
