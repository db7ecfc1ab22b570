#include "app/HelpPage.h"

#include <QDir>
#include <QFileInfo>

namespace qm {

QString helpPageFile(const QString& programDir)
{
    const QString besideProgram = programDir + QStringLiteral("/help/index.html");
    if (QFileInfo(besideProgram).isFile())
        return besideProgram;
    // The data folder relative to the program's folder, as the installation laid them out, so that a
    // moved or DESTDIR-staged installation still finds its page.
    return QDir::cleanPath(programDir + QStringLiteral("/" QUILLMERE_HELP_FROM_PROGRAM "/index.html"));
}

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
