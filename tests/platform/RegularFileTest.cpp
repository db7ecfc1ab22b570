/*
 * Tests RegularFile on ordinary files: it reads a file whose UTF-8 name lies outside ASCII, and
 * refuses a folder, a missing path and an empty path, each with its own FileReadError kind.
 * readAll refuses a file above its size limit.
 */
#include "platform/RegularFile.h"
#include "fixtures/JpegFixtures.h"
#include "fixtures/TemporaryFolder.h"
#include "platform/PathText.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

class RegularFileTest : public ::testing::Test {
protected:
    QByteArray make(const QByteArray& name, const QByteArray& bytes)
    {
        const QByteArray path = folder + '/' + name;
        EXPECT_TRUE(fixtures::writeFile(path, bytes));
        return path;
    }

    fixtures::TemporaryFolder dir;
    // This works only because dir is declared before folder, so it is built first.
    QByteArray folder = pathBytes(dir.path());
};

TEST_F(RegularFileTest, ReadsAFileWhoseNameIsOutsideAscii)
{
    const QByteArray path = make("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.jpg", "\xFF\xD8 data");
    const RegularFile file(path);
    EXPECT_EQ(file.size(), 7);
    EXPECT_EQ(file.readAll(100), QByteArray("\xFF\xD8 data"));
    char part[4];
    // Asking for 4 bytes at offset 5 of a 7-byte file returns the 2 that remain, not an error.
    EXPECT_EQ(file.readAt(5, part, 4), 2); // short at the end of the file
    EXPECT_EQ(QByteArray(part, 2), QByteArray("ta"));
}

TEST_F(RegularFileTest, RefusesAFolderAndWhatIsNotThere)
{
    struct Case {
        QByteArray path;
        FileReadError::Kind kind;
    } cases[] = {
        {folder, FileReadError::Kind::NotRegular},
        {folder + "/gone.jpg", FileReadError::Kind::CannotOpen},
        {QByteArray(), FileReadError::Kind::CannotOpen},
    };
    for (const Case& c : cases) {
        try {
            RegularFile file(c.path);
            // This is reached only if the constructor did not throw.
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
    // A limit equal to the size, 1000 bytes, is allowed; only 999 was refused.
    EXPECT_EQ(file.readAll(1000).size(), 1000);
}

} // namespace
} // namespace qm
