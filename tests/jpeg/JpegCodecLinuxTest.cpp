// How far the decoder reads a file, as /proc/self/io counts the bytes this process has read.
#include "fixtures/JpegFixtures.h"
#include "jpeg/JpegCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

using fixtures::JpegSpec;

// Bytes this process has read from files so far.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    return -1;
}

TEST(JpegCodecTest, AFileIsReadOnlyAsFarAsTheDecoderGoes)
{
    QTemporaryDir dir;
    const QByteArray picture = fixtures::makeJpeg(JpegSpec{.width = 64, .height = 48, .colour = Qt::red});
    for (const bool progressive : {false, true}) {
        // A picture and a trailer of 3 GB (sparse: it takes no room on disk), as a motion photo's.
        const QByteArray path = QFile::encodeName(dir.path()) + "/huge.jpg";
        QFile file(QFile::decodeName(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(progressive ? fixtures::makeJpeg(JpegSpec{.width = 64, .height = 48, .progressive = true})
                               : picture);
        ASSERT_TRUE(file.resize(qint64(3) << 30));
        file.close();
        const qint64 before = bytesRead();
        JpegCodec codec;
        codec.loadFromFile(path);
        Bitmap24 b;
        codec.decode(b);
        EXPECT_EQ(b.width(), 64);
        EXPECT_LT(bytesRead() - before, 1 << 20) << "progressive: " << progressive;
    }
    const QByteArray gif = QFile::encodeName(dir.path()) + "/not.jpg";
    ASSERT_TRUE(fixtures::writeFile(gif, "GIF89a"));
    JpegCodec codec;
    EXPECT_THROW(codec.loadFromFile(gif), JpegError);
}

} // namespace
} // namespace qm
