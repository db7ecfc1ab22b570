/*
 * Sorts dropped addresses into folders, JPEG pictures and everything else, and builds the message
 * that lists what was left out.
 */
#include "app/DroppedFiles.h"

#include "catalogue/CatalogueScan.h"
#include "platform/PathQueries.h"
#include "platform/PrintableText.h"

namespace qm {

DroppedFiles sortDroppedFiles(const QList<QUrl>& urls)
{
    DroppedFiles dropped;
    for (const QUrl& url : urls) {
        // Addresses that are not local files go straight into others, in their escaped display
        // form.
        if (!url.isLocalFile()) {
            dropped.others.push_back(printableText(url.toDisplayString().toUtf8()));
            continue;
        }
        const QByteArray given = localFilePath(url);
        // When the canonical path comes back empty, it fails both tests and the entry is shown by
        // the path as given.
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
    // Each left-out entry gets its own line.
    for (const QString& other : others)
        text += QLatin1Char('\n') + other;
    return text;
}

} // namespace qm
