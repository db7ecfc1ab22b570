/*
 * Gives each caption test a temporary folder and one 40 by 30 JPEG. contactSheet writes that
 * picture under every given name in a subfolder, then plans an A4 contact-sheet job over the paths
 * in the given order. write saves a planned document in the folder, expects qpdf's check to pass
 * and returns the path so other tools can read it back.
 */
#pragma once
// Contact sheets of pictures under the names given, written and checked by qpdf.
#include "fixtures/JpegFixtures.h"
#include "fixtures/TemporaryFolder.h"
#include "pdf/PdfReadBack.h"
#include "pdf/PdfWriter.h"
#include "photoprint/PhotoJob.h"
#include "platform/PathText.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace qm {

class CaptionPdfTest : public ::testing::Test {
protected:
    PhotoJob contactSheet(const std::vector<QByteArray>& names, const char* sub = "")
    {
        // With the default empty sub, the folder is the temporary folder plus a trailing slash, so
        // each path gets a doubled slash.
        const QByteArray folder = pathBytes(dir.path()) + '/' + sub;
        EXPECT_TRUE(QDir().mkpath(pathText(folder)));
        std::vector<QByteArray> paths;
        for (const QByteArray& name : names) {
            paths.push_back(folder + '/' + name);
            EXPECT_TRUE(fixtures::writeFile(paths.back(), picture));
        }
        PhotoJobOptions options;
        options.paper = *paperNamed(QStringLiteral("A4"));
        options.layout = *layoutNamed(QStringLiteral("contact"));
        return planPhotoJob(paths, options);
    }
    QByteArray write(const PdfDocument& document, const char* name = "out.pdf")
    {
        const QByteArray target = pathBytes(dir.path()) + '/' + name;
        writePdf(document, target);
        EXPECT_TRUE(readback::qpdfCheckPasses(target));
        return target;
    }

    fixtures::TemporaryFolder dir;
    const QByteArray picture = fixtures::makeJpeg(fixtures::JpegSpec{.width = 40, .height = 30});
};

} // namespace qm
