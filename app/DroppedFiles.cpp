#include "app/DroppedFiles.h"

#include "catalogue/CatalogueScan.h"
#include "platform/PrintableText.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace qm {

namespace {

bool isRegularFile(const QByteArray& path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The path's bytes as the address carries them: percent-escapes decoded without going through
// UTF-8, which would change a name that is not valid UTF-8.
QByteArray localPathBytes(const QUrl& url)
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

} // namespace

QByteArray canonicalPath(const QByteArray& path)
{
    char* resolved = ::realpath(path.constData(), nullptr);
    const QByteArray result = resolved ? QByteArray(resolved) : QByteArray();
    std::free(resolved);
    return result;
}

bool isFolder(const QByteArray& path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

DroppedFiles sortDroppedFiles(const QList<QUrl>& urls)
{
    DroppedFiles dropped;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            dropped.others.push_back(printableText(url.toDisplayString().toUtf8()));
            continue;
        }
        const QByteArray given = localPathBytes(url);
        const QByteArray path = canonicalPath(given);
        if (isFolder(path))
            dropped.folders.push_back(path);
        else if (isRegularFile(path) && isJpegFileName(path.mid(path.lastIndexOf('/') + 1)))
            dropped.pictures.push_back(path);
        else
            dropped.others.push_back(printableText(path.isEmpty() ? given : path));
    }
    return dropped;
}

QString leftOutMessage(const std::vector<QString>& others)
{
    QString text = QStringLiteral("Only JPEG pictures (.jpg, .jpeg) go into the list. Left out:");
    for (const QString& other : others)
        text += QLatin1Char('\n') + other;
    return text;
}

} // namespace qm
