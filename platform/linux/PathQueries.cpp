/*
 * Path queries by stat, which follows links: what kind of file a path names, a stamp of its
 * identity, size and modification time, and whether two paths reach one file. Failures answer
 * false, empty or nullopt.
 */
#include "platform/PathQueries.h"

#include <cstdlib>
#include <sys/stat.h>

namespace qm {

QByteArray canonicalPath(const QByteArray& path)
{
    // Given null, realpath allocates the result itself. A path that cannot be resolved, such as a
    // missing one, yields empty.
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

bool isRegularFile(const QByteArray& path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<FileStamp> regularFileStamp(const QByteArray& path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_size),
                     static_cast<qint64>(st.st_mtim.tv_sec), static_cast<qint64>(st.st_mtim.tv_nsec)};
}

bool sameFile(const QByteArray& a, const QByteArray& b)
{
    struct stat first, second;
    // Device and inode are compared, so two links or spellings of one file count as the same.
    return ::stat(a.constData(), &first) == 0 && ::stat(b.constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

QByteArray localFilePath(const QUrl& url)
{
    // A fully encoded path is ASCII, so toLatin1 loses nothing; percent decoding then gives raw
    // bytes, e.g. "/a%20b" becomes "/a b".
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

} // namespace qm
