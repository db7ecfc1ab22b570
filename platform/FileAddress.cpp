/*
 * Converts between byte paths and file addresses, keeping a drive letter and its colon unescaped.
 */
#include "platform/FileAddress.h"

namespace qm {

QByteArray fileAddress(const QByteArray& path)
{
    if (path.startsWith('/'))
        return "file://" + path.toPercentEncoding("/");
    // A drive's path takes a slash before its letter.
    const bool drive = path.size() >= 2 && path[1] == ':';
    const qsizetype kept = drive ? 2 : 0;
    return "file:///" + path.left(kept) + path.mid(kept).toPercentEncoding("/");
}

QString filePathOfAddress(const QByteArray& address)
{
    QByteArray path = QByteArray::fromPercentEncoding(address.mid(qsizetype(sizeof("file://") - 1)));
    if (path.size() >= 3 && path[0] == '/' && path[2] == ':')
        path.remove(0, 1);
    return QString::fromUtf8(path);
}

} // namespace qm
