// What only a POSIX file system holds: names that are not UTF-8, FIFOs and devices.
#include "fixtures/JpegFixtures.h"
#include "fixtures/TemporaryFolder.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace qm {
namespace {

TEST(RegularFileLinuxTest, ReadsAFileWhoseNameIsNotUtf8)
{
    fixtures::TemporaryFolder dir;
    const QByteArray path = QFile::encodeName(dir.path()) + "/caf\xe9.jpg";
    ASSERT_TRUE(fixtures::writeFile(path, "\xFF\xD8 data"));
    const RegularFile file(path);
    EXPECT_EQ(file.size(), 7);
    EXPECT_EQ(file.readAll(100), QByteArray("\xFF\xD8 data"));
    char part[4];
    EXPECT_EQ(file.readAt(5, part, 4), 2); // short at the end of the file
    EXPECT_EQ(QByteArray(part, 2), QByteArray("ta"));
}

TEST(RegularFileLinuxTest, RefusesAFifoAndADeviceWithoutBlocking)
{
    fixtures::TemporaryFolder dir;
    const QByteArray fifo = QFile::encodeName(dir.path()) + "/b_fifo.jpg";
    ASSERT_EQ(mkfifo(fifo.constData(), 0644), 0);
    // Nobody writes to the FIFO: a blocking open would never return.
    for (const QByteArray& path : {fifo, QByteArray("/dev/zero")}) {
        try {
            RegularFile file(path);
            ADD_FAILURE() << "opened " << path.constData();
        } catch (const FileReadError& error) {
            EXPECT_EQ(error.kind(), FileReadError::Kind::NotRegular) << path.constData();
        }
    }
}

} // namespace
} // namespace qm
