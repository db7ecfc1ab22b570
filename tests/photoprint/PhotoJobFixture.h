#pragma once
#include "fixtures/JpegFixtures.h"
#include "pdf/PdfReadBack.h"
#include "pdf/PdfWriter.h"
#include "photoprint/PhotoJob.h"
#include "platform/PathText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qm {

// Four photos as a camera folder holds them: landscape, portrait stored sideways with an EXIF
// orientation, a CMYK scan and a grey one.
class PhotoJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        add("land.jpg", fixtures::makeJpeg(fixtures::JpegSpec{.width = 300, .height = 200, .colour = Qt::blue}));
        add("turned.jpg", fixtures::makeJpeg(fixtures::JpegSpec{.width = 300, .height = 200, .orientation = 6}));
        add("scan.jpg", fixtures::makeJpeg(
                            fixtures::JpegSpec{.width = 160, .height = 240, .kind = fixtures::JpegSpec::Kind::Cmyk}));
        add("grey.jpg", fixtures::makeJpeg(
                            fixtures::JpegSpec{.width = 200, .height = 200, .kind = fixtures::JpegSpec::Kind::Grey}));
    }
    void add(const QByteArray& name, const QByteArray& bytes)
    {
        paths.push_back(folder + '/' + name);
        contents.push_back(bytes);
        ASSERT_TRUE(fixtures::writeFile(paths.back(), bytes));
    }
    PhotoJobOptions options(const char* layout, const char* paper = "A4")
    {
        PhotoJobOptions o;
        o.paper = *paperNamed(QString::fromLatin1(paper));
        o.layout = *layoutNamed(QString::fromLatin1(layout));
        o.title = QStringLiteral("Holiday");
        return o;
    }
    // Writes the job and reads it back.
    std::vector<readback::Page> written(const PhotoJob& job)
    {
        // The PDF read before is closed first: Windows replaces no file that QPDF holds open.
        pdf.reset();
        writePdf(job.document, target);
        EXPECT_TRUE(readback::qpdfCheckPasses(target));
        pdf = std::make_unique<QPDF>();
        pdf->processFile(target.constData());
        return readback::pagesOf(*pdf);
    }

    QTemporaryDir dir;
    QByteArray folder = pathBytes(dir.path());
    QByteArray target = folder + "/out.pdf";
    std::vector<QByteArray> paths;
    std::vector<QByteArray> contents;
    std::unique_ptr<QPDF> pdf;
};

} // namespace qm
