// A dropped name that is not UTF-8, which a file manager on Linux sends as the bytes it holds.
#include "app/DroppedFiles.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(WindowMessagesTest, ADroppedNameThatIsNotUtf8IsShownThroughTheOneEscaper)
{
    const QByteArray name = "/no/such/n\x1b\x9b\xc2\x9b\xe2\x80\xae\xe9.txt";
    const QUrl dropped = QUrl::fromEncoded("file://" + name.toPercentEncoding("/"));
    ASSERT_TRUE(dropped.isLocalFile());
    EXPECT_EQ(leftOutMessage(sortDroppedFiles({dropped}).others),
              QStringLiteral("Only JPEG pictures (.jpg, .jpeg) go into the list. Left out:\n") +
                  QStringLiteral("/no/such/n\\x1b\\x9b\\u009b\\u202e\\xe9.txt"));
}

} // namespace
} // namespace qm
