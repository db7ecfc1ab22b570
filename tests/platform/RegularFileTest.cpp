#include "platform/RegularFile.h"
#include "fixtures/TemporaryFolder.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A window shows the file's bytes as they are; one cut short under it gives zeros past its new end
// and says so, where a plain mapping would end the program with a bus error.
TEST_F(RegularFileTest, AWindowShowsTheBytesAndSurvivesTheFileBeingCutShort)
{
    QByteArray bytes(3 << 20, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + 1);
    const QByteArray path = make("long.jpg", bytes);
    const RegularFile file(path);
    FileWindow window(file);
    const std::span<const char> from = window.bytesFrom(4097);
    ASSERT_EQ(from.size(), static_cast<size_t>(bytes.size() - 4097));
    EXPECT_EQ(QByteArray(from.data(), 100), bytes.mid(4097, 100));
    EXPECT_TRUE(window.bytesFrom(bytes.size()).empty());
    EXPECT_FALSE(window.cutShort());

    const std::span<const char> whole = window.bytesFrom(0);
    ASSERT_EQ(::truncate(path.constData(), 5000), 0);
    EXPECT_EQ(QByteArray(whole.data(), 5000), bytes.left(5000)); // still there
    EXPECT_EQ(whole[(2 << 20) + 3], '\0');                       // gone: a bus error but for the window
    EXPECT_TRUE(window.cutShort());
}

} // namespace
} // namespace qm
