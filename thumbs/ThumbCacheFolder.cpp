#include "thumbs/ThumbCacheFolder.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

constexpr char TemporaryPrefix[] = ".tmp-";
constexpr int TemporaryDigits = 16;
// The folders below the base that are the cache's own.
constexpr const char* OwnFolders[] = {"quillmere", "thumbnails"};

bool ownedByUser(const struct stat& st) { return st.st_uid == ::geteuid(); }

// The folder name in parent, made when missing, opened without following a link: an open that
// refuses a link and a look at what was opened is lstat without the gap between look and use.
// -1 unless it is a folder of the user's own.
int openOwnFolder(int parent, const char* name)
{
    if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST)
        return -1;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || !ownedByUser(st)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

} // namespace

ThumbCacheFolder::ThumbCacheFolder(const QByteArray& base)
{
    if (!base.startsWith('/'))
        return;
    // A name that ends in a slash is resolved through a link even without following one.
    QByteArray named = base;
    while (named.size() > 1 && named.endsWith('/'))
        named.chop(1);
    int fd = openOwnFolder(AT_FDCWD, named.constData());
    for (const char* name : OwnFolders) {
        if (fd < 0)
            return;
        const int child = openOwnFolder(fd, name);
        ::close(fd);
        // Made private again when found open to others: entries list the pictures the user viewed.
        if (child >= 0 && ::fchmod(child, 0700) != 0) {
            ::close(child);
            return;
        }
        fd = child;
    }
    if (fd < 0)
        return;
    char* resolved = ::realpath(base.constData(), nullptr);
    if (!resolved) {
        ::close(fd);
        return;
    }
    m_path = QByteArray(resolved) + "/quillmere/thumbnails";
    std::free(resolved);
    m_fd = fd;
}

ThumbCacheFolder::~ThumbCacheFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<QByteArray> ThumbCacheFolder::read(const QByteArray& name, qint64 maxBytes) const
{
    const int fd = ::openat(m_fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> result;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ownedByUser(st) && st.st_size <= maxBytes) {
        QByteArray bytes(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        if (done == bytes.size())
            result = std::move(bytes);
    }
    ::close(fd);
    return result;
}

void ThumbCacheFolder::markUsed(const QByteArray& name) const
{
    ::utimensat(m_fd, name.constData(), nullptr, AT_SYMLINK_NOFOLLOW);
}

bool ThumbCacheFolder::write(const QByteArray& name, const QByteArray& bytes) const
{
    QByteArray temporary;
    int fd = -1;
    // A name of its own for each temporary file, so programs sharing the folder never write one file.
    for (int attempt = 0; attempt < 4 && fd < 0; ++attempt) {
        temporary =
            TemporaryPrefix +
            QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(TemporaryDigits, '0');
        fd = ::openat(m_fd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes);
    ::close(fd);
    if (!written || ::renameat(m_fd, temporary.constData(), m_fd, name.constData()) != 0) {
        ::unlinkat(m_fd, temporary.constData(), 0);
        return false;
    }
    return true;
}

std::optional<std::vector<ThumbCacheFolder::File>> ThumbCacheFolder::files(const std::function<bool()>& stop) const
{
    // A listing of its own: a duplicate of m_fd would share its position with every other listing.
    const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return std::vector<File>{};
    }
    std::vector<File> found;
    bool stopped = false;
    while (const dirent* item = ::readdir(dir)) {
        if (stop()) {
            stopped = true;
            break;
        }
        struct stat st {};
        if (::fstatat(fd, item->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && ownedByUser(st))
            found.push_back(File{QByteArray(item->d_name), st.st_size, st.st_mtim});
    }
    ::closedir(dir);
    if (stopped)
        return std::nullopt;
    return found;
}

bool ThumbCacheFolder::remove(const QByteArray& name) const
{
    struct stat st {};
    return ::fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && ownedByUser(st) &&
           ::unlinkat(m_fd, name.constData(), 0) == 0;
}

bool ThumbCacheFolder::isTemporaryName(const QByteArray& name)
{
    const qsizetype prefix = sizeof TemporaryPrefix - 1;
    if (name.size() != prefix + TemporaryDigits || !name.startsWith(TemporaryPrefix))
        return false;
    for (qsizetype i = prefix; i < name.size(); ++i)
        if (!isHexDigit(name[i]))
            return false;
    return true;
}

} // namespace qm
