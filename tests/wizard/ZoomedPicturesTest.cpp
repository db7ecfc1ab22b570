// Sharp previews: pictures decoded at the scale they are shown, off the GUI thread, upright.
#include "wizard/ZoomedPictures.h"
#include "fakes/FakeThreadPriority.h"
#include "fixtures/JpegFixtures.h"
#include "platform/PathText.h"
#include "wizard/PagePreview.h"
#include "wizard/WizardFixture.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QWheelEvent>

namespace qm {
namespace {

using fixtures::JpegSpec;

// The smallest of libjpeg's scales that reaches the long edge asked for; a picture stored sideways
// comes out upright.
TEST(DecodeScaledUprightTest, TheSmallestScaleThatReachesTheSizeAskedFor)
{
    QTemporaryDir dir;
    const QByteArray wide = pathBytes(dir.filePath(QStringLiteral("wide.jpg")));
    const QByteArray sideways = pathBytes(dir.filePath(QStringLiteral("sideways.jpg")));
    ASSERT_TRUE(fixtures::writeFile(wide, fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 1200})));
    ASSERT_TRUE(
        fixtures::writeFile(sideways, fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 1200, .orientation = 6})));
    const struct {
        QByteArray path;
        int longEdge;
        QSize size;
    } cases[] = {
        {wide, 150, QSize(200, 150)},           {wide, 200, QSize(200, 150)},    {wide, 201, QSize(400, 300)},
        {wide, 500, QSize(800, 600)},           {wide, 5000, QSize(1600, 1200)}, {sideways, 500, QSize(600, 800)},
        {"/nonexistent.jpg", 500, QSize(0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeScaledUpright(c.path, c.longEdge).size(), c.size) << c.path.constData() << " " << c.longEdge;
}

// A page of twelve pictures, each shown larger than its thumbnail, painted again and again as the
// preview paints it: each picture is decoded once and the decodes end. What the page shows is kept
// or, past the memory bound, left to its thumbnail until the page is shown again; then only those
// are asked for again, once.
TEST(ZoomedPicturesTest, APageStandingDecodesEachOfItsPicturesOnce)
{
    QTemporaryDir dir;
    std::vector<QByteArray> paths;
    for (int i = 0; i < 12; ++i) {
        paths.push_back(pathBytes(dir.filePath(QStringLiteral("p%1.jpg").arg(i))));
        ASSERT_TRUE(fixtures::writeFile(paths.back(), fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 1200})));
    }
    const std::vector<int> page{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const int shown = 700; // each decoded at 1/2, 800 x 600
    const qint64 oneDecode = decodeScaledUpright(paths[0], shown).sizeInBytes();
    ASSERT_GT(oneDecode, 0);
    const struct {
        const char* what;
        qint64 keptBytes;
        int kept; // of the page's decodes
    } rows[] = {
        {"within the memory bound", ZoomedPictures::DefaultKeptBytes, 12},
        {"past the memory bound", 5 * oneDecode, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FakeThreadPriority priority;
        ZoomedPictures zoomed(priority, nullptr, row.keptBytes);
        QSignalSpy decoded(&zoomed, &ZoomedPictures::ready);
        // As the preview paints: a picture drawn from an image far smaller than it is shown asks
        // for a larger one.
        const auto paint = [&] {
            for (const int p : page) {
                const QImage image = zoomed.largest(p);
                if (shown > 1.2 * std::max(image.width(), image.height()))
                    zoomed.request(p, paths[static_cast<size_t>(p)], shown);
            }
        };
        const auto kept = [&] {
            return std::count_if(page.begin(), page.end(), [&](int p) { return !zoomed.largest(p).isNull(); });
        };
        zoomed.showPage(page);
        paint();
        QTRY_COMPARE(decoded.count(), 12);
        for (int cycle = 0; cycle < 8; ++cycle) {
            paint();
            EXPECT_FALSE(decoded.wait(50)) << "a paint asked again, cycle " << cycle;
        }
        EXPECT_EQ(decoded.count(), 12);
        EXPECT_EQ(kept(), row.kept);

        zoomed.showPage({12, 13});
        zoomed.showPage(page);
        paint();
        const int again = 12 + (12 - row.kept);
        QTRY_COMPARE(decoded.count(), again);
        for (int cycle = 0; cycle < 4; ++cycle) {
            paint();
            EXPECT_FALSE(decoded.wait(50)) << "a paint asked again, cycle " << cycle;
        }
        EXPECT_EQ(decoded.count(), again);
        EXPECT_EQ(kept(), row.kept);
    }
}

// Zooming a picture in the layout page's preview brings a decode at the zoom's scale, made on the
// wizard's own thread; the thumbnail is shown meanwhile.
TEST_F(WizardTest, AZoomedPictureIsDecodedAtTheScaleShown)
{
    const QByteArray large = folder + "/large.jpg";
    ASSERT_TRUE(fixtures::writeFile(large, fixtures::makeJpeg(JpegSpec{.width = 3200, .height = 2400})));
    wizard = std::make_unique<PhotoPrintingWizard>(
        QList<QByteArray>{large}, PhotoPrintingWizard::Services{printerService, shell, threadPriority, {}, {}});
    wizard->resize(1000, 800);
    wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    wizard->next();
    waitForPrinters();
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("A4"));
    wizard->next();
    chooseLayout(QStringLiteral("9 x 13 cm"));
    auto* zoomed = wizard->findChild<ZoomedPictures*>();
    ASSERT_NE(zoomed, nullptr);
    QTRY_VERIFY(!wizard->pictures().all()[0].thumbnail.isNull());
    auto* preview = find<PagePreview>("preview");
    const int before = zoomed->largest(0).width();
    // Twelve notches on the picture's centre (a zoom of 3.1): the picture is drawn much larger than
    // its thumbnail.
    const PdfDocument planned = wizard->plannedDocument();
    const PdfPage& page = planned.pages.at(0);
    const double scale =
        std::min((preview->width() - 16) / page.size.width(), (preview->height() - 16) / page.size.height());
    const QPointF onPage = page.draws.at(0).matrix.mapRect(QRectF(0, 0, 1, 1)).center();
    const QPointF centre((preview->width() - page.size.width() * scale) / 2 + onPage.x() * scale,
                         (preview->height() + page.size.height() * scale) / 2 - onPage.y() * scale);
    QWheelEvent wheel(centre, preview->mapToGlobal(centre), QPoint(), QPoint(0, 12 * 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview, &wheel);
    ASSERT_FALSE(wizard->options().framing.empty());
    preview->repaint();
    QTRY_VERIFY(zoomed->largest(0).width() > std::max(before, wizard->pictures().all()[0].thumbnail.width()));
    EXPECT_LE(zoomed->largest(0).width(), 3200);
    EXPECT_EQ(zoomed->largest(0).width() * 3, zoomed->largest(0).height() * 4); // upright as the file is
}

} // namespace
} // namespace qm
