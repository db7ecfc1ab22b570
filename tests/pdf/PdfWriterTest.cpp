/*
 * End-to-end tests of writePdf and inspectJpegForPdf. JPEGs made by the fixtures, some edited by
 * the byte helpers here, are written to a temporary folder and planned into a document through the
 * fixture's picture and pagesFor. The document is then written, read back with QPDF and checked
 * with qpdf --check. The tests cover byte-for-byte embedding with colour spaces, a shared image
 * object, cancellation, files that change between planning and writing, which ICC profiles are
 * accepted, and each reason a picture is refused. In the change test the order matters: the
 * pictures are inspected first, then altered on disk, then written.
 */
#include "pdf/PdfWriter.h"
#include "fixtures/JpegFixtures.h"
#include "fixtures/TemporaryFolder.h"
#include "pdf/JpegForPdf.h"
#include "pdf/PdfReadBack.h"
#include "pdf/PdfWriterFixture.h"
#include "platform/PathText.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace qm {
namespace {

using fixtures::JpegSpec;
using Kind = JpegSpec::Kind;

// The bytes without their Adobe APP14 segment.
QByteArray withoutAdobe(QByteArray jpeg)
{
    // The input must carry an APP14 segment; its length counts its own two bytes but not the
    // marker, so length + 2 bytes are removed.
    const int at = jpeg.indexOf(QByteArray("\xFF\xEE", 2));
    const int length = (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
    return jpeg.remove(at, length + 2);
}

// A colour profile Debian ships (icc-profiles-free), from the build machine.
QByteArray readProfile(const char* name)
{
    // The prefix is a macro set at build time; a missing profile fails the expectation here and
    // yields empty bytes.
    QFile file(QStringLiteral(QUILLMERE_HOST_ROOT "/usr/share/color/icc/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The bytes with every segment of that marker before the scan taken out.
QByteArray withoutSegments(QByteArray jpeg, int marker)
{
    // Starts past the two-byte start-of-image marker and steps one segment at a time; at + 4 keeps
    // the reads of marker and length inside the data.
    for (int at = 2; at + 4 <= jpeg.size();) {
        const int code = static_cast<unsigned char>(jpeg[at + 1]);
        const int length = (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
        // Stops at the start of scan, because the entropy-coded data after it has no segment
        // lengths to step by.
        if (code == 0xDA)
            break;
        // After a removal the next segment slides to the same offset, so at is not advanced.
        if (code == marker)
            jpeg.remove(at, length + 2);
        else
            at += length + 2;
    }
    return jpeg;
}

// The bytes with a segment put in just after the start-of-image marker.
QByteArray withSegment(QByteArray jpeg, int marker, const QByteArray& payload)
{
    // The length field counts itself: a 12-byte payload gives 14, written high byte first.
    const int length = static_cast<int>(payload.size()) + 2;
    QByteArray segment;
    segment += '\xFF';
    segment += static_cast<char>(marker);
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    // Offset 2 lies just after the FF D8 start-of-image marker.
    return jpeg.insert(2, segment + payload);
}

TEST_F(PdfWriterTest, EachPictureIsEmbeddedByteForByteWithItsColourSpace)
{
    const QByteArray profile = readProfile("sRGB.icc");
    const QByteArray grey = fixtures::makeJpeg(JpegSpec{.width = 30, .height = 20, .kind = Kind::Grey});
    const QByteArray rgb = fixtures::makeJpeg(JpegSpec{.width = 30, .height = 20, .progressive = true});
    const QByteArray cmyk = fixtures::makeJpeg(JpegSpec{.width = 30, .height = 20, .kind = Kind::PlainCmyk});
    // The same CMYK data without its Adobe segment, so /Decode must be absent for it while the
    // marked copy gets one.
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
    // The ICC picture has an empty entry because its space is an [/ICCBased stream] array, which
    // is checked after the loop.
    const char* spaces[] = {"/DeviceGray", "/DeviceRGB", "/DeviceCMYK", "/DeviceCMYK", ""};
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(pages[i].images.size(), 1u);
        readback::Image image = pages[i].images[0];
        // The stored stream must equal the source file: the writer copies the JPEG and never
        // re-encodes it.
        EXPECT_EQ(image.raw, originals[i]);
        QPDFObjectHandle dict = image.stream.getDict();
        EXPECT_EQ(dict.getKey("/Filter").getName(), "/DCTDecode");
        EXPECT_EQ(dict.getKey("/Width").getIntValue(), 30);
        EXPECT_EQ(dict.getKey("/Height").getIntValue(), 20);
        // An empty name skips the colour space check.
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
    // /N must match the profile's three components, the same count the RGB picture has.
    EXPECT_EQ(iccStream.getDict().getKey("/N").getIntValue(), 3);
    const auto data = iccStream.getStreamData(qpdf_dl_generalized);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize())), profile);
    // Prints at their true size: no scaling asked of viewers, each page trimmed to its paper.
    EXPECT_EQ(pdf.getRoot().getKey("/ViewerPreferences").getKey("/PrintScaling").getName(), "/None");
    // Comparing unparsed text needs both boxes written with the same numbers.
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
        EXPECT_EQ(page.getObjectHandle().getKey("/TrimBox").unparse(),
                  page.getObjectHandle().getKey("/MediaBox").unparse());
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    EXPECT_EQ(info.getKey("/Title").getUTF8Value(), "Caf\u00e9 \u65e5\u672c");
    EXPECT_EQ(info.getKey("/Producer").getUTF8Value(), "Quillmere");
    // rfind with position 0 checks only that the date starts with D:20, not the whole date.
    EXPECT_EQ(info.getKey("/CreationDate").getUTF8Value().rfind("D:20", 0), 0u);
}

TEST_F(PdfWriterTest, APictureDrawnSeveralTimesIsStoredOnce)
{
    // One picture is drawn twice on page 0 and the page is copied, which makes four draws of the
    // same image.
    PdfDocument document = pagesFor({picture("a.jpg", fixtures::makeJpeg(JpegSpec{}))});
    // The second draw is clipped to 20 x 20 at the origin, which must show up in the content as a
    // re W n clipping path.
    document.pages[0].draws.push_back(PdfDraw{0, Affine(50, 0, 0, 50, 0, 0), QRectF(0, 0, 20, 20)});
    document.pages.push_back(document.pages[0]);
    writePdf(document, target);
    QPDF pdf;
    pdf.processFile(target.constData());
    const auto pages = readback::pagesOf(pdf);
    ASSERT_EQ(pages.size(), 2u);
    QPDFObjectHandle first = pages[0].images[0].stream, second = pages[1].images[0].stream;
    // Same object and generation numbers: both pages refer to one indirect image object.
    EXPECT_EQ(first.getObjGen(), second.getObjGen());
    EXPECT_NE(pages[0].content.find("0 0 20 20 re W n"), std::string::npos);
}

// A cancel early in the writing, or one that comes once every byte is written, while the file is
// synced and before it is put in place: either way no file, and a file it would replace as it was.
TEST_F(PdfWriterTest, ACancelBeforeTheFileIsInPlaceLeavesNoFileAndAnExistingOneAsItWas)
{
    // Two pictures, so that writing reports progress more than once.
    PdfDocument document = pagesFor({picture("a.jpg", fixtures::makeJpeg(JpegSpec{})),
                                     picture("b.jpg", fixtures::makeJpeg(JpegSpec{.colour = Qt::red}))});
    // Four runs: the target exists or not, and the cancel comes early or late.
    for (const bool replaces : {true, false})
        for (const bool late : {false, true}) {
            SCOPED_TRACE(std::string(replaces ? "replacing" : "new") + (late ? ", late" : ", early"));
            // Each run starts with no target, then plants one when it is to be replaced, to see it
            // survive the cancel.
            QFile::remove(pathText(target));
            if (replaces) {
                ASSERT_TRUE(fixtures::writeFile(target, "old contents"));
            }
            std::atomic<bool> stop{false};
            int calls = 0;
            // Late: the progress never says stop, the request is there by the time the file is synced.
            const PdfProgress progress = [&](qint64, qint64) {
                stop = late;
                // Early: stop stays false and the second callback returns false, so the cancel
                // comes through the progress result. Late: every call returns true, so only the
                // flag can cancel.
                return late || ++calls < 2;
            };
            EXPECT_THROW(writePdf(document, target, progress, &stop), PdfCancelled);
            QFile file(pathText(target));
            // A file that would be replaced must still exist, and a new target must not appear.
            EXPECT_EQ(file.exists(), replaces);
            if (replaces) {
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(file.readAll(), QByteArray("old contents"));
            }
            // a.jpg, b.jpg and the file replaced, if any: no temporary file either.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), replaces ? 3 : 2);
        }
}

TEST_F(PdfWriterTest, WhatIsWrittenIsWhatWasCheckedOnTheOpenFile)
{
    // One small photo is planned under four names; each copy is then left as it is, removed,
    // swapped or cut.
    const QByteArray photo = fixtures::makeJpeg(JpegSpec{.width = 30, .height = 20});
    // Noise, in several scans: data read in several blocks, with markers between the scans.
    const QByteArray large =
        fixtures::makeJpeg(JpegSpec{.width = 720,
                                    .height = 400,
                                    .pixel =
                                        [](int x, int y) {
                                            // A hash of the coordinates gives noise, which
                                            // compresses poorly and makes the file large.
                                            const quint32 h = (x * 73856093u ^ y * 19349663u) * 2654435761u;
                                            return QColor(h >> 24, (h >> 16) & 255, (h >> 8) & 255);
                                        },
                                    .progressive = true});
    // The data must span more than two 128 KiB read blocks, so scan markers fall on and across
    // block boundaries.
    ASSERT_GT(large.size(), 2 * (128 << 10)); // the blocks the data is read in
    // Looks whole by its end, but a segment in its data claims to run past that end.
    const QByteArray overrun = photo.chopped(2) + QByteArray("\xFF\xC4\xFF\xF0\xFF\xD9", 6);
    // Progressive, its second scan (an AC band) labelled as a DC scan: Ss 0 with Se 5.
    QByteArray badScan = fixtures::makeJpeg(JpegSpec{.width = 30, .height = 20, .progressive = true});
    // The search starts at the first scan's data, so the first start-of-scan marker is skipped and
    // the second one is found.
    const int secondScan = badScan.indexOf(QByteArray("\xFF\xDA", 2), fixtures::scanDataOffset(badScan));
    // In a start-of-scan segment byte 4 holds the component count n and each component takes two
    // bytes, so Ss sits at 5 + 2n. Setting it to 0 makes an AC band claim a DC start.
    badScan[secondScan + 5 + 2 * badScan[secondScan + 4]] = 0;
    PdfDocument document =
        pagesFor({picture("same.jpg", photo), picture("gone.jpg", photo), picture("swapped.jpg", photo),
                  picture("cut.jpg", photo), picture("overrun.jpg", overrun),
                  picture("motion.jpg", large + QByteArray(300 << 10, 'v')), picture("bad-scan.jpg", badScan)});
    // Each change comes after picture has inspected the file, so the plan's stamps and sizes no
    // longer match what is on disk.
    ASSERT_TRUE(QFile::remove(pathText(folder + "/gone.jpg")));
    // Replaced after planning: another picture, and a damaged copy.
    ASSERT_TRUE(fixtures::writeFile(folder + "/swapped.jpg", fixtures::makeJpeg(JpegSpec{.width = 31, .height = 20})));
    ASSERT_TRUE(fixtures::writeFile(folder + "/cut.jpg", photo.chopped(2)));
    // While at least one picture goes in, the writer returns the pictures it left out rather than
    // throwing.
    const std::vector<PdfLeftOut> leftOut = writePdf(document, target);
    // Five of the seven are left out: gone, swapped, cut, overrun and bad-scan, in the order they
    // were planned.
    ASSERT_EQ(leftOut.size(), 5u);
    EXPECT_EQ(leftOut[0].reason, QStringLiteral("cannot be opened any more"));
    EXPECT_EQ(leftOut[1].reason, QStringLiteral("changed since it was chosen"));
    EXPECT_EQ(leftOut[2].reason, QStringLiteral("damaged: the picture data ends early"));
    // Found while it was copied: its bytes went out, but no page draws them.
    EXPECT_EQ(leftOut[3].picture, 4);
    EXPECT_EQ(leftOut[3].reason, QStringLiteral("damaged: the picture data ends early"));
    EXPECT_EQ(leftOut[4].picture, 6);
    EXPECT_EQ(leftOut[4].reason, QStringLiteral("damaged: invalid progressive parameters"));
    ASSERT_TRUE(readback::qpdfCheckPasses(target));
    QPDF pdf;
    pdf.processFile(target.constData());
    // The pages are made of what went in: no blank page stands for a picture left out.
    const auto pages = readback::pagesOf(pdf);
    // Only same.jpg and motion.jpg remain, so seven planned pages shrink to two.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].images[0].raw, photo);
    // A motion photo's video stays out: the picture ends at its end-of-image marker.
    EXPECT_EQ(pages[1].images[0].raw, large);

    // Nothing left at all: no PDF, and each picture's reason.
    const QByteArray none = folder + "/none.pdf";
    PdfDocument lost = pagesFor({picture("lost.jpg", photo), picture("lost2.jpg", photo)});
    ASSERT_TRUE(fixtures::writeFile(folder + "/lost.jpg", "gone"));
    ASSERT_TRUE(QFile::remove(pathText(folder + "/lost2.jpg")));
    // Both pictures fail: lost.jpg now holds text and lost2.jpg is gone, so PdfNothingLeft must
    // carry both reasons and no file may be written.
    try {
        writePdf(lost, none);
        ADD_FAILURE() << "a PDF of no picture";
    } catch (const PdfNothingLeft& error) {
        EXPECT_EQ(error.leftOut().size(), 2u);
    }
    EXPECT_FALSE(QFile::exists(pathText(none)));
}

TEST_F(PdfWriterTest, AProfileGoesInOnlyWhenWholeAndOfThePicturesColours)
{
    const QByteArray srgb = readProfile("sRGB.icc");
    QByteArray miscounted = fixtures::makeJpeg(JpegSpec{.iccProfile = srgb});
    // After the 12 bytes of the ICC_PROFILE tag and its zero come the chunk's sequence number and
    // then the chunk count, so byte 13 is the count.
    miscounted[miscounted.indexOf("ICC_PROFILE") + 13] = 2; // says two chunks, holds one
    QByteArray wrongSize = srgb;
    // Byte 3 is the low byte of the profile's big-endian size field, so the stated size no longer
    // matches the data.
    wrongSize[3] = static_cast<char>(wrongSize[3] + 1);
    const struct {
        const char* name;
        QByteArray bytes;
        bool iccBased;
    } cases[] = {
        {"rgb.jpg", fixtures::makeJpeg(JpegSpec{.iccProfile = srgb}), true},
        {"grey.jpg", fixtures::makeJpeg(JpegSpec{.kind = Kind::Grey, .iccProfile = readProfile("Gray.icc")}), true},
        {"rgb-in-grey.jpg", fixtures::makeJpeg(JpegSpec{.kind = Kind::Grey, .iccProfile = srgb}), false},
        {"miscounted.jpg", miscounted, false},
        {"wrong-size.jpg", fixtures::makeJpeg(JpegSpec{.iccProfile = wrongSize}), false},
        {"random.jpg", fixtures::makeJpeg(JpegSpec{.iccProfile = QByteArray(3000, 'p')}), false},
    };
    // The refused cases are an RGB profile on grey data, a chunk count the file does not hold, a
    // size field that disagrees with the data, and bytes that are no profile. Each picture still
    // gets its page, only without the profile.
    std::vector<PdfPicture> pictures;
    for (const auto& c : cases)
        pictures.push_back(picture(c.name, c.bytes));
    writePdf(pagesFor(pictures), target);
    ASSERT_TRUE(readback::qpdfCheckPasses(target));
    QPDF pdf;
    pdf.processFile(target.constData());
    auto pages = readback::pagesOf(pdf);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        QPDFObjectHandle space = pages[i].images[0].stream.getDict().getKey("/ColorSpace");
        // An accepted profile shows as an [/ICCBased stream] array; a refused one leaves a plain
        // device space name.
        EXPECT_EQ(space.isArray(), cases[i].iccBased);
    }
}

TEST_F(PdfWriterTest, ComponentsNamedRGBWithoutAnAdobeMarkerAreDecodedWithoutTransform)
{
    // Without the Adobe segment, only the component ids mark these components as stored RGB.
    const QByteArray rgbIds = withoutAdobe(fixtures::makeJpeg(JpegSpec{.kind = Kind::StoredRgb}));
    // A path that does not exist gives no header.
    ASSERT_EQ(inspectJpegForPdf(folder + "/none.jpg").header.has_value(), false);
    writePdf(pagesFor({picture("ids.jpg", rgbIds), picture("ycc.jpg", fixtures::makeJpeg(JpegSpec{}))}), target);
    QPDF pdf;
    pdf.processFile(target.constData());
    auto pages = readback::pagesOf(pdf);
    QPDFObjectHandle stored = pages[0].images[0].stream.getDict();
    ASSERT_TRUE(stored.hasKey("/DecodeParms"));
    // /ColorTransform 0 tells DCTDecode readers to take the components as stored; the YCbCr
    // picture gets no DecodeParms, since the default transform applies to it.
    EXPECT_EQ(stored.getKey("/DecodeParms").getKey("/ColorTransform").getIntValue(), 0);
    QPDFObjectHandle ycc = pages[1].images[0].stream.getDict();
    EXPECT_FALSE(ycc.hasKey("/DecodeParms"));
}

TEST_F(PdfWriterTest, PathsOutsideAsciiWorkEndToEnd)
{
    const QByteArray bytes = fixtures::makeJpeg(JpegSpec{.width = 40, .height = 30});
    // The UTF-8 names with accented and CJK letters must work both for the output and for the
    // picture, which reads back byte for byte.
    target = folder + "/r\xc3\xa9sum\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.pdf";
    writePdf(pagesFor({picture("caf\xc3\xa9.jpg", bytes)}), target);
    QPDF pdf;
    pdf.processFile(target.constData());
    EXPECT_EQ(readback::pagesOf(pdf)[0].images[0].raw, bytes);
}

TEST(JpegForPdfTest, PicturesThatCannotGoInUnchangedAreRefusedWithTheirReason)
{
    fixtures::TemporaryFolder dir;
    const QByteArray folder = pathBytes(dir.path());
    const QByteArray base = fixtures::makeJpeg(JpegSpec{.width = 20, .height = 10});
    QByteArray zeroWidth = base;
    // Frame layout from the marker: length at 2, precision at 4, height at 5, width at 7, count at
    // 9, then three bytes per component, so the first component's sampling factors sit at 11.
    const int sof = zeroWidth.indexOf(QByteArray("\xFF\xC0", 2));
    zeroWidth[sof + 7] = 0;
    zeroWidth[sof + 8] = 0;
    const int sofLength = (static_cast<unsigned char>(base[sof + 2]) << 8) | static_cast<unsigned char>(base[sof + 3]);
    QByteArray twoFrames = base;
    // The whole frame segment is copied in right after itself, giving two frame markers.
    twoFrames.insert(sof + 2 + sofLength, base.mid(sof, sofLength + 2));
    QByteArray longFrame = base; // three bytes more than three components take
    // The length grows by 3 and three filler bytes follow, so the segment agrees with its length
    // but is longer than three components need.
    longFrame[sof + 3] = static_cast<char>(sofLength + 3);
    longFrame.insert(sof + 2 + sofLength, QByteArray(3, '\1'));
    QByteArray zeroSampling = base;
    zeroSampling[sof + 11] = 0; // the first component's factors
    // One segment more than a profile's chunks can number, each holding a byte of it.
    QByteArray manyProfileSegments = base;
    // Each insert goes to the front. Sequence numbers run 1 to 255 and then 1 again, all with a
    // count of 255; the refusal counts the segments.
    for (int i = 0; i < 256; ++i)
        manyProfileSegments = withSegment(manyProfileSegments, 0xE2,
                                          QByteArray("ICC_PROFILE\0", 12) + char(i % 255 + 1) + char(255) + 'x');
    // Each case pairs a file with its exact refusal text. gone.jpg has empty bytes and is never
    // written. The cut cases end 10 bytes into the first FF C4 segment, exactly at the end of the
    // 19-byte frame segment, and halfway into the scan data.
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
        {"gone.jpg", {}, "cannot be opened: No such file or directory"},
        {"cut-in-tables.jpg", base.left(base.indexOf(QByteArray("\xFF\xC4", 2)) + 10),
         "damaged: the picture data ends early"},
        {"cut-after-frame.jpg", base.left(base.indexOf(QByteArray("\xFF\xC0", 2)) + 19),
         "damaged: the picture data ends early"},
        {"cut-in-scan.jpg", base.left((fixtures::scanDataOffset(base) + base.size()) / 2),
         "damaged: the picture data ends early"},
        {"hierarchy.jpg", withSegment(base, 0xDE, QByteArray("\x08\x00\x0A\x00\x14\x01\x01\x11\x00", 9)),
         "hierarchical JPEG"},
        {"sampling.jpg", zeroSampling, "damaged: invalid sampling factors"},
        {"no-tables.jpg", withoutSegments(base, 0xDB), "damaged: a quantisation table is missing"},
        {"two-frames.jpg", twoFrames, "damaged: Invalid JPEG file structure: two SOF markers"},
        {"long-frame.jpg", longFrame, "damaged: Bogus marker length"},
        // Baseline data in a progressive frame: its scan covers every coefficient at once.
        {"labelled-progressive.jpg", fixtures::withFrame(base, 0xC2), "damaged: invalid progressive parameters"},
        // And the other way round: progressive scans in a baseline frame.
        {"labelled-baseline.jpg", fixtures::withFrame(fixtures::makeJpeg(JpegSpec{.progressive = true}), 0xC0),
         "damaged: progressive scans in a baseline picture"},
        {"profile-segments.jpg", manyProfileSegments,
         "damaged: 256 colour profile segments, more than a profile has (255)"},
    };
    for (const auto& c : cases) {
        // Empty bytes leave the file absent, which yields the open failure text.
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(fixtures::writeFile(folder + '/' + c.name, c.bytes));
        }
        const JpegForPdf inspected = inspectJpegForPdf(folder + '/' + c.name);
        EXPECT_FALSE(inspected.header.has_value()) << c.name;
        EXPECT_EQ(inspected.refusal.toStdString(), c.reason) << c.name;
    }
    // The unedited base passes, so each refusal above comes from its edit.
    ASSERT_TRUE(fixtures::writeFile(folder + "/good.jpg", base));
    EXPECT_TRUE(inspectJpegForPdf(folder + "/good.jpg").header.has_value());
}

} // namespace
} // namespace qm
