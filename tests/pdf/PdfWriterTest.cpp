#include "pdf/PdfWriter.h"
#include "fixtures/JpegFixtures.h"
#include "pdf/JpegForPdf.h"
#include "pdf/PdfReadBack.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

using fixtures::JpegSpec;
using Kind = JpegSpec::Kind;

// The bytes without their Adobe APP14 segment.
QByteArray withoutAdobe(QByteArray jpeg)
{
    const int at = jpeg.indexOf(QByteArray("\xFF\xEE", 2));
    const int length = (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
    return jpeg.remove(at, length + 2);
}

class PdfWriterTest : public ::testing::Test {
protected:
    PdfPicture picture(const QByteArray& name, const QByteArray& bytes)
    {
        const QByteArray path = folder + '/' + name;
        EXPECT_TRUE(fixtures::writeFile(path, bytes));
        JpegForPdf inspected = inspectJpegForPdf(path);
        EXPECT_TRUE(inspected.header.has_value()) << inspected.refusal.toStdString();
        return PdfPicture{path, inspected.header.value_or(JpegHeader())};
    }
    // One page per picture, each drawn once at 100 x 100.
    PdfDocument pagesFor(std::vector<PdfPicture> pictures)
    {
        PdfDocument document;
        document.title = QStringLiteral("Caf\u00e9 \u65e5\u672c");
        document.pictures = std::move(pictures);
        for (int i = 0; i < static_cast<int>(document.pictures.size()); ++i)
            document.pages.push_back(
                PdfPage{QSizeF(200, 200), {PdfDraw{i, QTransform(100, 0, 0, 100, 50, 50), {}}}, {}});
        return document;
    }

    QTemporaryDir dir;
    QByteArray folder = QFile::encodeName(dir.path());
    QByteArray target = folder + "/out.pdf";
};

TEST_F(PdfWriterTest, EachPictureIsEmbeddedByteForByteWithItsColourSpace)
{
    QByteArray profile(3000, 'p');
    const QByteArray grey = fixtures::makeJpeg(JpegSpec{.width = 30, .height = 20, .kind = Kind::Grey});
    const QByteArray rgb = fixtures::makeJpeg(JpegSpec{.width = 30, .height = 20, .progressive = true});
    const QByteArray cmyk = fixtures::makeJpeg(JpegSpec{.width = 30, .height = 20, .kind = Kind::PlainCmyk});
    const QByteArray plainCmyk = withoutAdobe(cmyk);
    const QByteArray icc = fixtures::makeJpeg(JpegSpec{.width = 30, .height = 20, .iccProfile = profile});
    writePdf(pagesFor({picture("g.jpg", grey), picture("r.jpg", rgb), picture("c.jpg", cmyk),
                       picture("p.jpg", plainCmyk), picture("i.jpg", icc)}),
             target);
    ASSERT_TRUE(readback::qpdfCheckPasses(target));
    QPDF pdf;
    pdf.processFile(target.constData());
    const auto pages = readback::pagesOf(pdf);
    ASSERT_EQ(pages.size(), 5u);
    const QByteArray originals[] = {grey, rgb, cmyk, plainCmyk, icc};
    const char* spaces[] = {"/DeviceGray", "/DeviceRGB", "/DeviceCMYK", "/DeviceCMYK", ""};
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(pages[i].images.size(), 1u);
        readback::Image image = pages[i].images[0];
        EXPECT_EQ(image.raw, originals[i]);
        QPDFObjectHandle dict = image.stream.getDict();
        EXPECT_EQ(dict.getKey("/Filter").getName(), "/DCTDecode");
        EXPECT_EQ(dict.getKey("/Width").getIntValue(), 30);
        EXPECT_EQ(dict.getKey("/Height").getIntValue(), 20);
        if (*spaces[i]) {
            EXPECT_EQ(dict.getKey("/ColorSpace").getName(), spaces[i]);
        }
        // Only CMYK data marked by Adobe as inverted is decoded inverted.
        EXPECT_EQ(dict.hasKey("/Decode"), i == 2);
    }
    QPDFObjectHandle iccImage = pages[4].images[0].stream;
    QPDFObjectHandle iccSpace = iccImage.getDict().getKey("/ColorSpace");
    ASSERT_TRUE(iccSpace.isArray());
    EXPECT_EQ(iccSpace.getArrayItem(0).getName(), "/ICCBased");
    QPDFObjectHandle iccStream = iccSpace.getArrayItem(1);
    EXPECT_EQ(iccStream.getDict().getKey("/N").getIntValue(), 3);
    const auto data = iccStream.getStreamData(qpdf_dl_generalized);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize())), profile);
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    EXPECT_EQ(info.getKey("/Title").getUTF8Value(), "Caf\u00e9 \u65e5\u672c");
    EXPECT_EQ(info.getKey("/Producer").getUTF8Value(), "Quillmere");
    EXPECT_EQ(info.getKey("/CreationDate").getUTF8Value().rfind("D:20", 0), 0u);
}

TEST_F(PdfWriterTest, APictureDrawnSeveralTimesIsStoredOnce)
{
    PdfDocument document = pagesFor({picture("a.jpg", fixtures::makeJpeg(JpegSpec{}))});
    document.pages[0].draws.push_back(PdfDraw{0, QTransform(50, 0, 0, 50, 0, 0), QRectF(0, 0, 20, 20)});
    document.pages.push_back(document.pages[0]);
    document.pages[1].texts.push_back(PdfText{QPointF(10, 5), 6, QStringLiteral("a(b)\\c \u20ac.jpg")});
    writePdf(document, target);
    QPDF pdf;
    pdf.processFile(target.constData());
    const auto pages = readback::pagesOf(pdf);
    ASSERT_EQ(pages.size(), 2u);
    QPDFObjectHandle first = pages[0].images[0].stream, second = pages[1].images[0].stream;
    EXPECT_EQ(first.getObjGen(), second.getObjGen());
    EXPECT_NE(pages[0].content.find("0 0 20 20 re W n"), std::string::npos);
    EXPECT_NE(pages[1].content.find("(a\\(b\\)\\\\c ?.jpg) Tj"), std::string::npos) << pages[1].content;
}

TEST_F(PdfWriterTest, ACancelOrAFailureLeavesNoFileAndAnExistingOneAsItWas)
{
    ASSERT_TRUE(fixtures::writeFile(target, "old contents"));
    PdfDocument document = pagesFor({picture("a.jpg", fixtures::makeJpeg(JpegSpec{})),
                                     picture("b.jpg", fixtures::makeJpeg(JpegSpec{.colour = Qt::red}))});
    int calls = 0;
    EXPECT_THROW(writePdf(document, target, [&calls](qint64, qint64) { return ++calls < 2; }), PdfCancelled);
    ASSERT_TRUE(QFile::remove(QFile::decodeName(folder + "/b.jpg")));
    EXPECT_THROW(writePdf(document, target), PdfError); // a picture vanished before it was written
    QFile file(QFile::decodeName(target));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // a.jpg and out.pdf
}

TEST_F(PdfWriterTest, PathsThatAreNotUtf8WorkEndToEnd)
{
    const QByteArray bytes = fixtures::makeJpeg(JpegSpec{.width = 40, .height = 30});
    target = folder + "/r\xe9sum\xe9.pdf";
    writePdf(pagesFor({picture("caf\xe9.jpg", bytes)}), target);
    QPDF pdf;
    pdf.processFile(target.constData());
    EXPECT_EQ(readback::pagesOf(pdf)[0].images[0].raw, bytes);
    // QTemporaryDir cannot name these files to remove them.
    ::unlink(target.constData());
    ::unlink((folder + "/caf\xe9.jpg").constData());
}

TEST(JpegForPdfTest, PicturesThatCannotGoInUnchangedAreRefusedWithTheirReason)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray base = fixtures::makeJpeg(JpegSpec{.width = 20, .height = 10});
    QByteArray zeroWidth = base;
    const int sof = zeroWidth.indexOf(QByteArray("\xFF\xC0", 2));
    zeroWidth[sof + 7] = 0;
    zeroWidth[sof + 8] = 0;
    ASSERT_EQ(mkfifo((folder + "/fifo.jpg").constData(), 0644), 0);
    const struct {
        const char* name;
        QByteArray bytes; // not written when empty
        const char* reason;
    } cases[] = {
        {"text.jpg", "plain text", "not a JPEG file"},
        {"noframe.jpg", QByteArray("\xFF\xD8\xFF\xD9", 4), "no frame header"},
        {"zero.jpg", zeroWidth, "zero width or height"},
        {"twelve.jpg", fixtures::withFrame(base, 0xC1, 12), "12-bit samples"},
        {"arith.jpg", fixtures::makeJpeg(JpegSpec{.arithmetic = true}), "arithmetic coding"},
        {"lossless.jpg", fixtures::withFrame(base, 0xC3), "lossless JPEG"},
        {"gone.jpg", {}, "cannot be opened (missing or not readable)"},
        {"fifo.jpg", {}, "not a regular file"},
    };
    for (const auto& c : cases) {
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(fixtures::writeFile(folder + '/' + c.name, c.bytes));
        }
        const JpegForPdf inspected = inspectJpegForPdf(folder + '/' + c.name);
        EXPECT_FALSE(inspected.header.has_value()) << c.name;
        EXPECT_EQ(inspected.refusal.toStdString(), c.reason) << c.name;
    }
    ASSERT_TRUE(fixtures::writeFile(folder + "/good.jpg", base));
    EXPECT_TRUE(inspectJpegForPdf(folder + "/good.jpg").header.has_value());
}

} // namespace
} // namespace qm
