// Drops from a file manager of pictures and folders, onto the grid and onto the conversion list.
#include "convert/ConversionList.h"
#include "gui/FileManagerDropFixture.h"

#include "QtChecks.h"
#include <QListWidget>

namespace qm {
namespace {

TEST_P(FileManagerDropTest, AFolderDroppedOnTheGridOpensAsOpenDoes)
{
    QWidget* grid = window->viewMain->viewport();
    // Pictures alone are no folder: the grid refuses them.
    EXPECT_EQ(drop(grid, {address(first + "/a.jpg")}), std::nullopt);
    EXPECT_EQ(drop(grid, {address(first + "/a.jpg"), address(second)}), Qt::CopyAction);
    QTRY_COMPARE(catalogueNames(), (QStringList{"c.jpg", QString::fromUtf8(GetParam())}));
    EXPECT_EQ(window->Folder, second + '/');
    EXPECT_EQ(window->LastFolder, second);
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("2 items.")));
    EXPECT_TRUE(window->conversionList().paths().isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Pictures from two folders go to the list's end in the order given, a listed one never twice;
// what is not a JPEG is named in one message and left out.
TEST_P(FileManagerDropTest, PicturesDroppedOnTheListGoToItsEndInTheOrderGiven)
{
    ConversionList& list = window->conversionList();
    list.insertPath(-1, first + "/b.JPEG");
    const QByteArray odd = second + '/' + GetParam();
    EXPECT_EQ(drop(window->ListBox2->viewport(),
                   {address(second + "/c.jpg"), address(first + "/notes.txt"), address(odd), address(first + "/b.JPEG"),
                    address(first + "/a.jpg"), address(second + "/c.jpg"), address(first), "http://example.com/d.jpg",
                    address(second + "/gone.jpg")}),
              Qt::CopyAction);
    EXPECT_EQ(list.paths(), (QList<QByteArray>{first + "/b.JPEG", second + "/c.jpg", odd, first + "/a.jpg"}));
    QTRY_COMPARE(messages.messages.size(), 1);
    const QString message = messages.messages.front();
    for (const QByteArray& named :
         {first + "/notes.txt", first, QByteArray("http://example.com/d.jpg"), second + "/gone.jpg"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(named))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("a.jpg")));
}

INSTANTIATE_TEST_SUITE_P(Names, FileManagerDropTest, ::testing::Values(QByteArray("caf\xc3\xa9.jpg")),
                         [](const ::testing::TestParamInfo<QByteArray>&) { return std::string("Utf8"); });

} // namespace
} // namespace qm
