// Drops from a file manager, made of the text/uri-list data a file manager sends.
#include "app/DroppedFiles.h"
#include "convert/ConversionList.h"
#include "gui/MainWindowFixture.h"
#include "platform/PathQueries.h"

#include "QtChecks.h"
#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>

namespace qm {
namespace {

class FileManagerDropTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        const QByteArray root = canonicalPath(QFile::encodeName(dir.path()));
        first = root + "/first";
        second = root + "/second";
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(first)) && QDir().mkpath(QFile::decodeName(second)));
        for (const char* name : {"a.jpg", "b.JPEG", "notes.txt"})
            makeFile(name, 100, first);
        for (const QByteArray& name : {QByteArray("c.jpg"), QByteArray("caf\xe9.jpg")})
            makeFile(name, 100, second);
    }

    // A file manager's address for a path: every byte outside the unreserved ones escaped.
    static QByteArray address(const QByteArray& path) { return "file://" + path.toPercentEncoding("/"); }

    // Drags the addresses onto the target and drops them unless the target refuses them; the drop's
    // action, or none when refused. A file manager offers to copy or move.
    std::optional<Qt::DropAction> drop(QWidget* target, const QList<QByteArray>& addresses)
    {
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), addresses.join("\r\n") + "\r\n");
        const QPoint at(10, 10);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return std::nullopt;
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        EXPECT_TRUE(move.isAccepted());
        QDropEvent dropped(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        dropped.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted() ? std::optional(dropped.dropAction()) : std::nullopt;
    }

    QByteArray first, second;
};

TEST_F(FileManagerDropTest, AFolderDroppedOnTheGridOpensAsOpenDoes)
{
    QWidget* grid = window->viewMain->viewport();
    // Pictures alone are no folder: the grid refuses them.
    EXPECT_EQ(drop(grid, {address(first + "/a.jpg")}), std::nullopt);
    EXPECT_EQ(drop(grid, {address(first + "/a.jpg"), address(second)}), Qt::CopyAction);
    QTRY_COMPARE(catalogueNames(), (QStringList{"c.jpg", QString::fromUtf8("caf\xe9.jpg")}));
    EXPECT_EQ(window->Folder, second + '/');
    EXPECT_EQ(window->LastFolder, second);
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("2 items.")));
    EXPECT_TRUE(window->conversionList().paths().isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Pictures from two folders go to the list's end in the order given, a listed one never twice;
// what is not a JPEG is named in one message and left out.
TEST_F(FileManagerDropTest, PicturesDroppedOnTheListGoToItsEndInTheOrderGiven)
{
    ConversionList& list = window->conversionList();
    list.insertPath(-1, first + "/b.JPEG");
    const QByteArray odd = second + "/caf\xe9.jpg";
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

} // namespace
} // namespace qm
