#pragma once
// Pictures written into a temporary folder and inspected as the writer takes them, and documents
// of a page for each.
#include "fixtures/JpegFixtures.h"
#include "fixtures/TemporaryFolder.h"
#include "pdf/JpegForPdf.h"
#include "pdf/PdfDocument.h"
#include "platform/PathText.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qm {

class PdfWriterTest : public ::testing::Test {
protected:
    PdfPicture picture(const QByteArray& name, const QByteArray& bytes)
    {
        const QByteArray path = folder + '/' + name;
        EXPECT_TRUE(fixtures::writeFile(path, bytes));
        JpegForPdf inspected = inspectJpegForPdf(path);
        EXPECT_TRUE(inspected.header.has_value()) << inspected.refusal.toStdString();
        return PdfPicture{path, inspected.header.value_or(JpegHeader()), inspected.fileSize, inspected.dataLength,
                          inspected.stamp};
    }
    // One page per picture, each drawn once at 100 x 100.
    PdfDocument pagesFor(std::vector<PdfPicture> pictures)
    {
        PdfDocument document;
        document.title = QStringLiteral("Caf\u00e9 \u65e5\u672c");
        document.pictures = std::move(pictures);
        for (int i = 0; i < static_cast<int>(document.pictures.size()); ++i)
            document.pages.push_back(PdfPage{QSizeF(200, 200), {PdfDraw{i, Affine(100, 0, 0, 100, 50, 50), {}}}, {}});
        return document;
    }

    fixtures::TemporaryFolder dir;
    QByteArray folder = pathBytes(dir.path());
    QByteArray target = folder + "/out.pdf";
};

} // namespace qm
