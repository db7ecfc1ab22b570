#pragma once
// What a path names, asked of the file system with the path's bytes: the file it resolves to, its
// kind and its stamp. Links are followed throughout; nothing is opened for reading.
#include "platform/RegularFile.h"

#include <QByteArray>
#include <QUrl>

#include <optional>

namespace qm {

// The existing path made absolute with every link resolved, '/' between names; "" when it does
// not exist.
QByteArray canonicalPath(const QByteArray& path);

bool isFolder(const QByteArray& path);
bool isRegularFile(const QByteArray& path);

// The stamp of the regular file at path; none when it is something else or cannot be looked at.
std::optional<FileStamp> regularFileStamp(const QByteArray& path);

// True when both paths name one file (the same device or volume and the same file there).
bool sameFile(const QByteArray& a, const QByteArray& b);

// The path of a local file's address as the program keeps paths. On Linux the percent-escapes are
// decoded without going through UTF-8, which would change a name that is not valid UTF-8.
QByteArray localFilePath(const QUrl& url);

} // namespace qm
