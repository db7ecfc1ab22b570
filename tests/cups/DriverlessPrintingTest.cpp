#include "cups/DriverlessPrinter.h"
#include "cups/PrivateServerTest.h"
#include "fixtures/JpegFixtures.h"
#include "pdf/PdfReadBack.h"
#include "photoprint/Paper.h"

#include "QtChecks.h"
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace qm {
namespace {

// The area of a paper the queue's PPD says the printer prints on, in points from the bottom left.
QRectF imageableArea(const QString& ppd, const QString& paper)
{
    QFile file(ppd);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression line(QStringLiteral("^\\*ImageableArea %1: \"([\\d.]+) ([\\d.]+) ([\\d.]+) ([\\d.]+)\"")
                                      .arg(QRegularExpression::escape(paper)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(file.readAll()));
    if (!m.hasMatch())
        return {};
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

bool ppdSays(const QString& ppd, const QByteArray& line)
{
    QFile file(ppd);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains("\n" + line + "\n");
}

// One page of a document rendered at 72 dots per inch: a pixel a point.
QImage rendered(const QString& pdf, int page)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                                              QString::number(page), QStringLiteral("-l"), QString::number(page),
                                              QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, stem});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png"));
}

// The smallest rectangle holding every pixel that is not paper white, in points from the sheet's
// bottom left (as the PPD gives areas).
QRectF inkedArea(const QImage& image)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 240) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return QRectF(left, image.height() - 1 - bottom, right - left + 1, bottom - top + 1);
}

// Where the pixels of a colour lie, as above.
QPointF centreOf(const QImage& image, QRgb colour)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40 &&
                std::abs(qBlue(p) - qBlue(colour)) < 40) {
                sx += x;
                sy += image.height() - 1 - y;
                ++n;
            }
        }
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

// A photo in dark blue, its top left corner red: shows where its top and left went on paper.
QByteArray markedPhoto(int width, int height)
{
    return fixtures::makeJpeg(fixtures::JpegSpec{.width = width, .height = height, .pixel = [](int x, int y) {
                                                     return x < 60 && y < 60 ? QColor(220, 0, 0) : QColor(20, 30, 120);
                                                 }});
}

class DriverlessPrintingTest : public PrivateServerTest {
protected:
    void SetUp() override
    {
        if (!printer.unavailable().isEmpty())
            GTEST_SKIP() << "No driverless printer on this machine: " << printer.unavailable().toStdString();
        ASSERT_TRUE(printer.problem().isEmpty()) << printer.problem().toStdString();
        ASSERT_NO_FATAL_FAILURE(useServer());
        ASSERT_TRUE(cupsd.addDriverlessQueue(Queue, printer.uri()));
        // A queue just made may answer without its papers while the server settles it.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !printers.papersOf(Queue).media.empty(); }, 30000));
        landscape = QFile::encodeName(dir.path()) + "/beach.jpg";
        portrait = QFile::encodeName(dir.path()) + "/tower.jpg";
        ASSERT_TRUE(fixtures::writeFile(landscape, landscapeBytes));
        ASSERT_TRUE(fixtures::writeFile(portrait, portraitBytes));
    }

    struct Print {
        QList<QByteArray> pictures;
        QString paper;
        MarginChoice margins;
        bool landscape;
        QString layout;
    };

    // Chooses the print in the wizard, sends it to the queue (after calling beforeSending), and
    // returns the queue's job number once the Done page shows.
    int send(const Print& print, const std::function<void()>& beforeSending = {})
    {
        wizard = std::make_unique<PhotoPrintingWizard>(
            print.pictures, PhotoPrintingWizard::Services{printerService, shell, threadPriority, {}, {}});
        wizard->show();
        wizard->next();
        auto* printers = wizard->findChild<QComboBox*>(QStringLiteral("printer"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return printers->findData(Queue) >= 0; }, 20000));
        printers->setCurrentIndex(printers->findData(Queue));
        auto* papers = wizard->findChild<QComboBox*>(QStringLiteral("paper"));
        // The printer's own papers, not the built-in ones shown until they come: it has A6.
        const bool listed = QTest::qWaitFor(
            [&] {
                return papers->findText(QStringLiteral("A6"), Qt::MatchStartsWith) >= 0 &&
                       papers->findText(print.paper) >= 0;
            },
            30000);
        QStringList shown;
        for (int i = 0; i < papers->count(); ++i)
            shown.append(papers->itemText(i));
        EXPECT_TRUE(listed) << print.paper.toStdString() << " not among "
                            << shown.join(QStringLiteral(", ")).toStdString() << " of "
                            << printers->currentText().toStdString();
        papers->setCurrentIndex(papers->findText(print.paper));
        wizard->findChild<QComboBox*>(QStringLiteral("margins"))->setCurrentIndex(static_cast<int>(print.margins));
        wizard->findChild<QRadioButton*>(print.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"))
            ->setChecked(true);
        wizard->next();
        auto* layouts = wizard->findChild<QListWidget*>(QStringLiteral("layouts"));
        const QList<QListWidgetItem*> found = layouts->findItems(print.layout, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << print.layout.toStdString();
        if (found.size() != 1)
            return 0;
        layouts->setCurrentItem(found.front());
        if (beforeSending)
            beforeSending();
        wizard->next();
        EXPECT_TRUE(QTest::qWaitFor([&] { return wizard->currentId() == int(PhotoPrintingWizard::DonePage); }, 60000));
        return wizard->outcome().job;
    }

    QString jobState() const { return wizard->findChild<QLabel*>(QStringLiteral("jobState"))->text(); }

    const QString Queue = QStringLiteral("Lounge");
    DriverlessPrinter printer;
    const QByteArray landscapeBytes = markedPhoto(600, 400), portraitBytes = markedPhoto(400, 600);
    QByteArray landscape, portrait;
};

// What the printer received, after CUPS's own filters: every page the paper's size as fed, every
// picture inside the area the printer prints on, the pictures' top edges where the preview shows.
TEST_F(DriverlessPrintingTest, EveryPictureLiesInsideThePrintableAreaOfTheSheetAsFed)
{
    struct Case {
        Print print;
        QString ppdPaper;
        QSizeF sheet;
        // Where the red top left corner of each page's picture went: the sheet's bottom left for a
        // landscape page turned onto it, its top left for an upright one (not asked of a sheet of
        // many frames).
        std::vector<std::optional<bool>> cornerAtBottom;
    };
    const Case cases[] = {
        {{{landscape, portrait},
          QStringLiteral("Letter (8.5 x 11 in)"),
          MarginChoice::Printer,
          false,
          QStringLiteral("Full page photo")},
         QStringLiteral("Letter"),
         QSizeF(612, 792),
         {true, false}},
        {{{landscape},
          QStringLiteral("Letter (8.5 x 11 in)"),
          MarginChoice::Printer,
          true,
          QStringLiteral("ID photo 35 x 45 mm")},
         QStringLiteral("Letter"),
         QSizeF(612, 792),
         {std::nullopt}},
        {{{landscape},
          QStringLiteral("4 x 6 in, borderless"),
          MarginChoice::Borderless,
          true,
          QStringLiteral("4 x 6 in")},
         QStringLiteral("4x6.Borderless"),
         QSizeF(288, 432),
         {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.print.layout.toStdString() + " on " + c.print.paper.toStdString());
        const int kept = int(printer.keptDocuments().size());
        const int job = send(c.print);
        ASSERT_GT(job, 0);
        QTRY_COMPARE_WITH_TIMEOUT(jobState(), QStringLiteral("Printed."), 60000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return printer.keptDocuments().size() > kept; }, 20000));
        const QString document = printer.keptDocuments().last();
        ASSERT_TRUE(readback::qpdfCheckPasses(QFile::encodeName(document)));
        const QRectF area = imageableArea(cupsd.ppdOf(Queue), c.ppdPaper);
        ASSERT_FALSE(area.isEmpty()) << c.ppdPaper.toStdString();
        QPDF pdf;
        pdf.processFile(QFile::encodeName(document).constData());
        const auto pages = readback::pagesOf(pdf);
        ASSERT_EQ(pages.size(), c.cornerAtBottom.size());
        // A printer that stacks its prints face up gets the last page first.
        std::vector<std::optional<bool>> cornerAtBottom = c.cornerAtBottom;
        if (ppdSays(cupsd.ppdOf(Queue), "*DefaultOutputOrder: Reverse"))
            std::reverse(cornerAtBottom.begin(), cornerAtBottom.end());
        for (size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            EXPECT_NEAR(pages[i].width, c.sheet.width(), 0.5);
            EXPECT_NEAR(pages[i].height, c.sheet.height(), 0.5);
            // The pictures' JPEG data went through CUPS as the files hold it.
            for (const readback::Image& picture : pages[i].images)
                EXPECT_TRUE(picture.raw == landscapeBytes || picture.raw == portraitBytes);
            const QImage image = rendered(document, int(i) + 1);
            ASSERT_FALSE(image.isNull());
            const QRectF inked = inkedArea(image);
            ASSERT_FALSE(inked.isEmpty());
            // A pixel a point: a pixel of rounding either way.
            EXPECT_TRUE(area.adjusted(-1, -1, 1, 1).contains(inked))
                << "inked " << inked.x() << "," << inked.y() << " " << inked.width() << "x" << inked.height()
                << " printable " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
            if (cornerAtBottom[i]) {
                const QPointF corner = centreOf(image, qRgb(220, 0, 0));
                EXPECT_LT(corner.x(), inked.center().x());
                EXPECT_EQ(corner.y() < inked.center().y(), *cornerAtBottom[i]);
            }
        }
    }
}

// The printer switched off while its job waits, and on again: the Done page says so in plain words
// and follows the job to its end.
TEST_F(DriverlessPrintingTest, TheDonePageFollowsAJobThroughAPrinterSwitchedOffAndOnAgain)
{
    const int job = send({{landscape},
                          QStringLiteral("Letter (8.5 x 11 in)"),
                          MarginChoice::Printer,
                          false,
                          QStringLiteral("Full page photo")},
                         [this] { printer.switchOff(); });
    ASSERT_GT(job, 0);
    QTRY_COMPARE_WITH_TIMEOUT(jobState(), QStringLiteral("The printer is not answering; the job waits in the queue."),
                              60000);
    ASSERT_TRUE(printer.switchOn());
    QTRY_COMPARE_WITH_TIMEOUT(jobState(), QStringLiteral("Printed."), 120000);
    EXPECT_EQ(printer.keptDocuments().size(), 1);
}

} // namespace
} // namespace qm
