/*
 * Keeps a chain of folders under an absolute base open by descriptor, each made if missing,
 * refused if it is a link or another user's, and set to mode 0700. Every later read, write,
 * listing and removal works relative to the innermost descriptor, so a path swapped in afterwards
 * cannot redirect them. When any step fails no state is kept: read then gives nothing, write and
 * remove give false, and files gives an empty list. Writes go to a fresh name first and are
 * renamed over the target, so readers see the old bytes or the new.
 */
#include "platform/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

// The descriptor of the innermost folder; it exists only when the whole chain opened, and the
// destructor closes it.
struct PrivateFolder::State {
    int fd;
};

namespace {

// Compared with the effective user id, the one that owns files the process creates.
bool ownedByUser(const struct stat& st) { return st.st_uid == ::geteuid(); }

// The folder name in parent, made when missing, opened without following a link: an open that
// refuses a link and a look at what was opened is lstat without the gap between look and use.
// -1 unless it is a folder of the user's own.
int openOwnFolder(int parent, const char* name)
{
    // EEXIST is accepted here; the open and fstat below decide whether the folder that is there
    // can be used.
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

// Loops because write may take fewer bytes than asked. A return of 0 counts as failure, so the
// loop cannot spin.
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

} // namespace

PrivateFolder::PrivateFolder(const QByteArray& base, const std::vector<QByteArray>& own)
{
    // A relative base is refused and leaves no state.
    if (!base.startsWith('/'))
        return;
    // A name that ends in a slash is resolved through a link even without following one.
    QByteArray named = base;
    // Example: "/home/u/.cache//" becomes "/home/u/.cache"; a lone "/" is kept by the size check.
    while (named.size() > 1 && named.endsWith('/'))
        named.chop(1);
    int fd = openOwnFolder(AT_FDCWD, named.constData());
    // Each name opens inside the previous folder, whose descriptor is closed as soon as the child
    // is tried, so at most two are open at once.
    for (const QByteArray& name : own) {
        // A failure on the previous step ends construction here.
        if (fd < 0)
            return;
        const int child = openOwnFolder(fd, name.constData());
        ::close(fd);
        // Made private again when found open to others: what the folder holds tells what the user
        // looked at.
        if (child >= 0 && ::fchmod(child, 0700) != 0) {
            ::close(child);
            return;
        }
        fd = child;
    }
    // Covers the base failing when own is empty, and the last child failing.
    if (fd < 0)
        return;
    // m_path is the resolved base plus the own names, e.g. base "/b" with own {"x","y"} gives
    // "/b/x/y". If resolving fails, the descriptor is closed and no state is kept.
    char* resolved = ::realpath(base.constData(), nullptr);
    if (!resolved) {
        ::close(fd);
        return;
    }
    m_path = QByteArray(resolved);
    std::free(resolved);
    for (const QByteArray& name : own)
        m_path += '/' + name;
    // Set last, so state exists only on full success.
    m_state = std::make_unique<State>(State{fd});
}

PrivateFolder::~PrivateFolder()
{
    if (m_state)
        ::close(m_state->fd);
}

std::optional<QByteArray> PrivateFolder::read(const QByteArray& name, qint64 maxBytes) const
{
    if (!m_state)
        return std::nullopt;
    // O_NOFOLLOW refuses a link under the name; O_NONBLOCK keeps the open from waiting on a FIFO,
    // which the regular-file check then rejects.
    const int fd = ::openat(m_state->fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> result;
    struct stat st {};
    // maxBytes bounds the allocation before it happens. A file that is too large, not regular or
    // another user's gives nullopt.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ownedByUser(st) && st.st_size <= maxBytes) {
        QByteArray bytes(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        // If the file shrank meanwhile, a read of 0 ends the loop short, and a partly read file is
        // never returned.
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

void PrivateFolder::markUsed(const QByteArray& name) const
{
    // Null times set the access and modification times to now. AT_SYMLINK_NOFOLLOW touches a link
    // itself rather than its target, and failure is ignored.
    if (!m_state)
        return;
    ::utimensat(m_state->fd, name.constData(), nullptr, AT_SYMLINK_NOFOLLOW);
}

bool PrivateFolder::write(const QByteArray& name, const QByteArray& bytes) const
{
    if (!m_state)
        return false;
    QByteArray temporary;
    int fd = -1;
    // Up to four fresh names are tried. Only EEXIST retries; any other error gives false at once.
    for (int attempt = 0; attempt < 4 && fd < 0; ++attempt) {
        temporary = temporaryName();
        fd = ::openat(m_state->fd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes);
    ::close(fd);
    // The rename replaces any file already under name. On failure the temporary is removed, so
    // nothing partial is left.
    if (!written || ::renameat(m_state->fd, temporary.constData(), m_state->fd, name.constData()) != 0) {
        ::unlinkat(m_state->fd, temporary.constData(), 0);
        return false;
    }
    return true;
}

std::optional<std::vector<PrivateFolder::File>> PrivateFolder::files(const std::function<bool()>& stop) const
{
    // Without state the answer is an empty list; nullopt means only that stop ended the listing.
    if (!m_state)
        return std::vector<File>{};
    // A listing of its own: a duplicate of the folder's descriptor would share its position with
    // every other listing.
    const int fd = ::openat(m_state->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return std::vector<File>{};
    }
    std::vector<File> found;
    bool stopped = false;
    // stop is asked before each entry. The entries "." and ".." fail the regular-file test.
    while (const dirent* item = ::readdir(dir)) {
        if (stop()) {
            stopped = true;
            break;
        }
        struct stat st {};
        // Links are judged as links and skipped, never followed.
        if (::fstatat(fd, item->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && ownedByUser(st))
            found.push_back(File{QByteArray(item->d_name), st.st_size, st.st_mtim});
    }
    ::closedir(dir);
    if (stopped)
        return std::nullopt;
    return found;
}

bool PrivateFolder::remove(const QByteArray& name) const
{
    if (!m_state)
        return false;
    struct stat st {};
    // Removes only a regular file of the user's own; a link, folder or missing name gives false.
    return ::fstatat(m_state->fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           ownedByUser(st) && ::unlinkat(m_state->fd, name.constData(), 0) == 0;
}

} // namespace qm
