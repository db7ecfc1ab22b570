/*
 * Tests how a contact sheet stores its pictures. Each JPEG is planned into an A4 contact cell,
 * written as a PDF and read back with qpdf for the stored image bytes and their declared size. A
 * parameterized test runs EXIF orientations 1 to 8 through the Small form, which must store an
 * upright copy sized for the cell at 300 dpi. Other tests check colour kinds, pictures stored
 * unchanged, and a stop that cancels writing.
 */
#include "fixtures/JpegFixtures.h"
#include "pdf/PdfReadBack.h"
#include "pdf/PdfWriter.h"
#include "photoprint/PhotoJob.h"
#include "platform/PathText.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

using fixtures::JpegSpec;

// A contact sheet of one picture, written and read back: the planned document and the image as
// stored in the PDF.
struct Sheet {
    PdfDocument document;
    QByteArray stored;
    int width = 0, height = 0; // as the image dictionary says
};

Sheet contactSheetOf(const QByteArray& jpeg, ContactPictures form)
{
    // One static folder serves every call, so picture.jpg and sheet.pdf are overwritten each time
    // and live until the program exits.
    static QTemporaryDir dir;
    const QByteArray path = pathBytes(dir.path()) + "/picture.jpg";
    EXPECT_TRUE(fixtures::writeFile(path, jpeg));
    PhotoJobOptions options;
    options.paper = *paperNamed(QStringLiteral("A4"));
    options.layout = *layoutNamed(QStringLiteral("contact"));
    options.contactPictures = form;
    Sheet sheet;
    sheet.document = planPhotoJob({path}, options).document;
    const QByteArray pdf = pathBytes(dir.path()) + "/sheet.pdf";
    EXPECT_TRUE(writePdf(sheet.document, pdf).empty());
    QPDF read;
    read.processFile(pdf.constData());
    const auto pages = readback::pagesOf(read);
    // On an unexpected result, the sheet comes back with no stored bytes and zero size, so later
    // checks fail instead of indexing past the end.
    if (pages.size() != 1 || pages[0].images.size() != 1) {
        ADD_FAILURE() << "expected one page with one image";
        return sheet;
    }
    readback::Image image = pages[0].images[0];
    sheet.stored = image.raw;
    sheet.width = static_cast<int>(image.stream.getDict().getKey("/Width").getIntValue());
    sheet.height = static_cast<int>(image.stream.getDict().getKey("/Height").getIntValue());
    return sheet;
}

// The pixels a contact sheet's cell on A4 wants of a whole upright picture of that size, at 300 dpi.
QSize pixelsForCell(QSizeF upright)
{
    const QRectF frame =
        framesOnSheet(*layoutNamed(QStringLiteral("contact")), sheetFor(*paperNamed(QStringLiteral("A4")), false))
            .front()
            .frame;
    // The largest scale that fits the whole picture inside the frame. For example, a 1200 by 800
    // picture in a 150 by 100 point frame scales by 0.125, giving 625 by 417 pixels at 300 dpi.
    const double scale = std::min(frame.width() / upright.width(), frame.height() / upright.height());
    return {qRound(upright.width() * scale * 300 / 72), qRound(upright.height() * scale * 300 / 72)};
}

// Red in the stored picture's top left quarter, blue elsewhere.
QColor marked(int x, int y) { return x < 600 && y < 400 ? QColor(Qt::red) : QColor(Qt::blue); }

// The loose thresholds allow for JPEG compression error in both the fixture and the copy.
bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 70 && qBlue(c) < 70; }
bool isBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 70 && qGreen(c) < 70; }

// Where the stored top left corner shows once the picture stands upright, for EXIF orientations 1 .. 8.
struct OrientationCase {
    int orientation;
    bool right, bottom;
};

class ContactPicturesTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(ContactPicturesTest, SmallPicturesAreMadeUprightAtTheCellsSizeAt300Dpi)
{
    const OrientationCase& c = GetParam();
    const QByteArray jpeg =
        fixtures::makeJpeg(JpegSpec{.width = 1200, .height = 800, .pixel = marked, .orientation = c.orientation});
    const Sheet sheet = contactSheetOf(jpeg, ContactPictures::Small);
    // Orientations 5 to 8 swap width and height once made upright, so the cell is fitted to an 800
    // by 1200 picture.
    const bool quarter = c.orientation >= 5;
    const QSize expected = pixelsForCell(quarter ? QSizeF(800, 1200) : QSizeF(1200, 800));
    EXPECT_EQ(QSize(sheet.width, sheet.height), expected);
    const QImage copy = QImage::fromData(sheet.stored, "JPEG");
    ASSERT_EQ(copy.size(), expected);
    // Drawn upright as stored: no turn in the page's matrix.
    const Affine& m = sheet.document.pages[0].draws[0].matrix;
    // Zero off-diagonal terms and a positive diagonal mean no turn and no mirror, so the stored
    // copy must already be upright.
    EXPECT_DOUBLE_EQ(m.m12(), 0);
    EXPECT_DOUBLE_EQ(m.m21(), 0);
    EXPECT_GT(m.m11(), 0);
    EXPECT_GT(m.m22(), 0);
    const int w = copy.width(), h = copy.height();
    // The probes sit an eighth in from the edges. For orientation 6 on a 625-pixel-wide copy, the
    // red probe's x is 625 - 1 - 78 = 546.
    const QPoint inMark(c.right ? w - 1 - w / 8 : w / 8, c.bottom ? h - 1 - h / 8 : h / 8);
    const QPoint opposite(c.right ? w / 8 : w - 1 - w / 8, c.bottom ? h / 8 : h - 1 - h / 8);
    EXPECT_TRUE(isRed(copy.pixel(inMark))) << std::hex << copy.pixel(inMark);
    EXPECT_TRUE(isBlue(copy.pixel(opposite))) << std::hex << copy.pixel(opposite);
}

INSTANTIATE_TEST_SUITE_P(Orientations, ContactPicturesTest,
                         ::testing::Values(OrientationCase{1, false, false}, OrientationCase{2, true, false},
                                           OrientationCase{3, true, true}, OrientationCase{4, false, true},
                                           OrientationCase{5, false, false}, OrientationCase{6, true, false},
                                           OrientationCase{7, true, true}, OrientationCase{8, false, true}),
                         [](const ::testing::TestParamInfo<OrientationCase>& info) {
                             // Gives test names such as "Orientation6".
                             return "Orientation" + std::to_string(info.param.orientation);
                         });

TEST(ContactPicturesFormsTest, CmykComesOutInItsColoursAndFullOrSmallerPicturesGoInUnchanged)
{
    for (const auto kind : {JpegSpec::Kind::Cmyk, JpegSpec::Kind::PlainCmyk, JpegSpec::Kind::Grey}) {
        // Grey gets a grey colour, since a red fixture would not stay red in a grey JPEG. Each
        // channel of the copy's middle pixel must come within 24 of the requested colour.
        const QColor colour = kind == JpegSpec::Kind::Grey ? QColor(Qt::darkGray) : QColor(Qt::red);
        const Sheet sheet =
            contactSheetOf(fixtures::makeJpeg(JpegSpec{.width = 1500, .height = 1000, .colour = colour, .kind = kind}),
                           ContactPictures::Small);
        const QImage copy = QImage::fromData(sheet.stored, "JPEG");
        ASSERT_FALSE(copy.isNull());
        const QRgb middle = copy.pixel(copy.width() / 2, copy.height() / 2);
        EXPECT_NEAR(qRed(middle), colour.red(), 24) << static_cast<int>(kind);
        EXPECT_NEAR(qGreen(middle), colour.green(), 24) << static_cast<int>(kind);
        EXPECT_NEAR(qBlue(middle), colour.blue(), 24) << static_cast<int>(kind);
    }
    const QByteArray big = fixtures::makeJpeg(JpegSpec{.width = 1500, .height = 1000, .colour = Qt::green});
    // The Full form keeps the original JPEG bytes even for a picture larger than the cell needs.
    EXPECT_EQ(contactSheetOf(big, ContactPictures::Full).stored, big);
    // No more pixels than the cell wants: nothing to gain from a copy.
    const QByteArray small = fixtures::makeJpeg(JpegSpec{.width = 300, .height = 200, .colour = Qt::green});
    EXPECT_EQ(contactSheetOf(small, ContactPictures::Small).stored, small);
}

// A stop reaches a copy in the middle of its decode: the job ends as cancelled and leaves no file.
TEST(ContactPicturesFormsTest, AStopDuringACopysDecodeCancelsAndLeavesNothing)
{
    QTemporaryDir dir;
    const QByteArray picture = pathBytes(dir.path()) + "/big.jpg";
    ASSERT_TRUE(fixtures::writeFile(picture, fixtures::makeJpeg(JpegSpec{.width = 1500, .height = 1000})));
    PhotoJobOptions options;
    options.paper = *paperNamed(QStringLiteral("A4"));
    options.layout = *layoutNamed(QStringLiteral("contact"));
    const PdfDocument document = planPhotoJob({picture}, options).document;
    // A 1500 by 1000 picture is bigger than the cell wants, so the document stores a reduced copy
    // that writing must decode.
    ASSERT_TRUE(document.pictures.at(0).reducedFrom);
    // The stop flag is already set before writePdf starts, and the progress callback returns true
    // on every call.
    const std::atomic<bool> stop{true};
    const QByteArray target = pathBytes(dir.path()) + "/sheet.pdf";
    EXPECT_THROW(writePdf(
                     document, target, [](qint64, qint64) { return true; }, &stop),
                 PdfCancelled);
    EXPECT_FALSE(QFile::exists(pathText(target)));
}

} // namespace
} // namespace qm
