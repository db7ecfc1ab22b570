#include "app/DroppedFiles.h"
#include "thumbs/StoredThumbBuilder.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// A C0 control, a C1 control as a byte (not UTF-8) and as a character, a right-to-left override
// and a byte that is no UTF-8, in every message of the window that names a file. Dropped, a name of
// characters: only a file manager on Linux sends bytes that are no UTF-8.
TEST(WindowMessagesTest, NamesAreShownThroughTheOneEscaper)
{
    const QByteArray name = "/no/such/n\x1b\x9b\xc2\x9b\xe2\x80\xae\xe9.txt";
    const QString shown = QStringLiteral("/no/such/n\\x1b\\x9b\\u009b\\u202e\\xe9.txt");
    EXPECT_EQ(loadFailureText(name), QStringLiteral("An error occured when dealing with: ") + shown);
    const QUrl dropped =
        QUrl::fromEncoded("file://" + QByteArray("/no/such/n\x1b\xc2\x9b\xe2\x80\xae.txt").toPercentEncoding("/"));
    ASSERT_TRUE(dropped.isLocalFile());
    EXPECT_EQ(leftOutMessage(sortDroppedFiles({dropped}).others),
              QStringLiteral(
                  "Only JPEG pictures (.jpg, .jpeg) go into the list. Left out:\n/no/such/n\\x1b\\u009b\\u202e.txt"));
}

} // namespace
} // namespace qm
