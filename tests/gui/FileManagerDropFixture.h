#pragma once
// Drops from a file manager, made of the text/uri-list data a file manager sends.
#include "app/DroppedFiles.h"
#include "gui/MainWindowFixture.h"
#include "platform/PathQueries.h"
#include "platform/PathText.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include <optional>

namespace qm {

// Two folders of pictures to drop; the second holds one whose name is the parameter.
class FileManagerDropTest : public MainWindowFixture, public ::testing::WithParamInterface<QByteArray> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        const QByteArray root = canonicalPath(pathBytes(dir.path()));
        first = root + "/first";
        second = root + "/second";
        ASSERT_TRUE(QDir().mkpath(pathText(first)) && QDir().mkpath(pathText(second)));
        for (const char* name : {"a.jpg", "b.JPEG", "notes.txt"})
            makeFile(name, 100, first);
        for (const QByteArray& name : {QByteArray("c.jpg"), GetParam()})
            makeFile(name, 100, second);
    }

    // A file manager's address for a path: every byte outside the unreserved ones escaped, a slash
    // before a drive's letter ("file:///C:/...").
    static QByteArray address(const QByteArray& path)
    {
        return "file://" + QByteArray(path.startsWith('/') ? "" : "/") + path.toPercentEncoding("/:");
    }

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

} // namespace qm
