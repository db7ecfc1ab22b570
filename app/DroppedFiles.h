#pragma once
// What a file manager drops on the window (text/uri-list), sorted: folders, JPEG pictures and the
// rest, each in the order given. Only local files count; paths are absolute with links resolved,
// kept as bytes so that a name that is not UTF-8 still works.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <vector>

namespace qm {

struct DroppedFiles {
    std::vector<QByteArray> folders;
    std::vector<QByteArray> pictures; // files named .jpg or .jpeg, any letter case
    std::vector<QString> others;      // as the user would recognise them: a path, or an address, escaped
};

DroppedFiles sortDroppedFiles(const QList<QUrl>& urls);

// The one message that names what a drop on the list left out.
QString leftOutMessage(const std::vector<QString>& others);

} // namespace qm
