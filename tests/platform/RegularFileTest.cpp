#include "platform/RegularFile.h"
#include "fixtures/TemporaryFolder.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace qm {
namespace {

class RegularFileTest : public ::testing::Test {
protected:
    QByteArray make(const QByteArray& name, const QByteArray& bytes)
    {
        const QByteArray path = folder + '/' + name;
        FILE* f = std::fopen(path.constData(), "wb");
        EXPECT_NE(f, nullptr);
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), f);
        std::fclose(f);
        return path;
    }

    fixtures::TemporaryFolder dir;
    QByteArray folder = QFile::encodeName(dir.path());
};

TEST_F(RegularFileTest, ReadsAFileWhoseNameIsNotUtf8)
{
    const QByteArray path = make("caf\xe9.jpg", "\xFF\xD8 data");
    const RegularFile file(path);
    EXPECT_EQ(file.size(), 7);
    EXPECT_EQ(file.readAll(100), QByteArray("\xFF\xD8 data"));
    char part[4];
    EXPECT_EQ(file.readAt(5, part, 4), 2); // short at the end of the file
    EXPECT_EQ(QByteArray(part, 2), QByteArray("ta"));
}

TEST_F(RegularFileTest, RefusesWhatIsNoRegularFileWithoutBlocking)
{
    const QByteArray fifo = folder + "/b_fifo.jpg";
    ASSERT_EQ(mkfifo(fifo.constData(), 0644), 0);
    struct Case {
        QByteArray path;
        FileReadError::Kind kind;
    } cases[] = {
        {fifo, FileReadError::Kind::NotRegular}, // nobody writes: a blocking open would never return
        {folder, FileReadError::Kind::NotRegular},
        {"/dev/zero", FileReadError::Kind::NotRegular},
        {folder + "/gone.jpg", FileReadError::Kind::CannotOpen},
        {QByteArray(), FileReadError::Kind::CannotOpen},
    };
    for (const Case& c : cases) {
        try {
            RegularFile file(c.path);
            ADD_FAILURE() << "opened " << c.path.constData();
        } catch (const FileReadError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.path.constData();
        }
    }
}

TEST_F(RegularFileTest, ReadAllRefusesAFileAboveTheLimit)
{
    const RegularFile file(make("big.jpg", QByteArray(1000, 'x')));
    try {
        file.readAll(999);
        ADD_FAILURE() << "read past the limit";
    } catch (const FileReadError& error) {
        EXPECT_EQ(error.kind(), FileReadError::Kind::TooLarge);
    }
    EXPECT_EQ(file.readAll(1000).size(), 1000);
}

} // namespace
} // namespace qm
