#include "platform/PathText.h"

namespace qm {

// Not the ANSI code page, which cannot hold most names.
QByteArray pathBytes(const QString& path) { return path.toUtf8(); }

QString pathText(const QByteArray& path) { return QString::fromUtf8(path); }

QByteArray typedPath(const QByteArray& path) { return QByteArray(path).replace('\\', '/'); }

} // namespace qm
