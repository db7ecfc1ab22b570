#include "platform/PathText.h"

#include "platform/windows/WidePath.h"

#include <windows.h>

namespace qm {

// Not the ANSI code page, which cannot hold most names.
QByteArray pathBytes(const QString& path) { return path.toUtf8(); }

QString pathText(const QByteArray& path) { return QString::fromUtf8(path); }

QByteArray typedPath(const QByteArray& path) { return QByteArray(path).replace('\\', '/'); }

QString shownPath(const QByteArray& path)
{
    return QString::fromUtf8(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

bool samePathText(const QByteArray& a, const QByteArray& b)
{
    if (a == b)
        return true;
    // The file system's own comparison of names: ordinal, each character's case folded.
    const std::wstring first = wideText(a), second = wideText(b);
    return CompareStringOrdinal(first.data(), int(first.size()), second.data(), int(second.size()), TRUE) == CSTR_EQUAL;
}

} // namespace qm
