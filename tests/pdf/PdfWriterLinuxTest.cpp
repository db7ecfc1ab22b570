// What only a POSIX file system holds: names that are not UTF-8, and FIFOs.
#include "fixtures/JpegFixtures.h"
#include "fixtures/TemporaryFolder.h"
#include "pdf/JpegForPdf.h"
#include "pdf/PdfReadBack.h"
#include "pdf/PdfWriter.h"
#include "pdf/PdfWriterFixture.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

using fixtures::JpegSpec;

TEST_F(PdfWriterTest, PathsThatAreNotUtf8WorkEndToEnd)
{
    const QByteArray bytes = fixtures::makeJpeg(JpegSpec{.width = 40, .height = 30});
    target = folder + "/r\xe9sum\xe9.pdf";
    writePdf(pagesFor({picture("caf\xe9.jpg", bytes)}), target);
    QPDF pdf;
    pdf.processFile(target.constData());
    EXPECT_EQ(readback::pagesOf(pdf)[0].images[0].raw, bytes);
    // fixtures::TemporaryFolder cannot name these files to remove them.
    ::unlink(target.constData());
    ::unlink((folder + "/caf\xe9.jpg").constData());
}

TEST(JpegForPdfLinuxTest, AFifoIsRefusedAsNoRegularFile)
{
    fixtures::TemporaryFolder dir;
    const QByteArray fifo = QFile::encodeName(dir.path()) + "/fifo.jpg";
    ASSERT_EQ(mkfifo(fifo.constData(), 0644), 0);
    const JpegForPdf inspected = inspectJpegForPdf(fifo);
    EXPECT_FALSE(inspected.header.has_value());
    EXPECT_EQ(inspected.refusal.toStdString(), "not a regular file");
}

} // namespace
} // namespace qm
