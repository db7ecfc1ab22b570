#include "platform/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

struct WholeFile::State {
    QByteArray target;
    QByteArray folder;
    QByteArray temporary; // the named file being written or linked, "" for none
    int fd = -1;
    bool unnamed = false;
    bool replaces = false;

    // Links the unnamed file into place: at once under a new name, else under a hidden name that
    // the commit renames over the target. False when a stop came first.
    bool linkIntoPlace(const std::atomic<bool>* stop);
};

namespace {

using Kind = FileWriteError::Kind;

[[noreturn]] void fail(Kind kind, int error) { throw FileWriteError(kind, std::strerror(error)); }

QByteArray folderOf(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// The process's umask without changing it (changing it, even for a moment, races other threads).
mode_t currentUmask()
{
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask);
    }
    return 022;
}

// A free hidden name in the folder for a hard link or a named temporary file.
QByteArray hiddenName(const QByteArray& folder) { return folder + "/.quillmere-XXXXXX.part"; }

// The named temporary file being written, for the signal handler; empty when there is none.
char pendingTemporary[4096];

void rememberTemporary(const QByteArray& path)
{
    const size_t length = std::min(static_cast<size_t>(path.size()), sizeof pendingTemporary - 1);
    pendingTemporary[0] = '\0';
    std::memcpy(pendingTemporary + 1, path.constData() + 1, length > 0 ? length - 1 : 0);
    pendingTemporary[length] = '\0';
    pendingTemporary[0] = length > 0 ? path[0] : '\0'; // last, so the handler never sees half a path
}

void removePendingAndEnd(int signal)
{
    if (pendingTemporary[0] != '\0')
        ::unlink(pendingTemporary);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

void syncFolder(const QByteArray& folder)
{
    // Makes the new name durable too; a folder that cannot be opened for this is not an error.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
}

} // namespace

WholeFile::WholeFile(const QByteArray& target) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.target = target;
    if (target.isEmpty())
        fail(Kind::Target, ENOENT);
    struct stat existing;
    if (::lstat(target.constData(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
        char* resolved = ::realpath(target.constData(), nullptr);
        if (resolved) {
            s.target = resolved;
            std::free(resolved);
        } else if (errno != ENOENT) {
            fail(Kind::Target, errno);
        }
    }
    if (s.target.endsWith('/'))
        fail(Kind::Target, EISDIR);
    s.replaces = ::stat(s.target.constData(), &existing) == 0;
    if (s.replaces && S_ISDIR(existing.st_mode))
        fail(Kind::Target, EISDIR);
    if (s.replaces && !S_ISREG(existing.st_mode))
        throw FileWriteError(Kind::NotRegular, "");
    s.folder = folderOf(s.target);
    // An unnamed file is linked through /proc, so both are needed.
    int unnamedError = EOPNOTSUPP;
    if (::access("/proc/self/fd", X_OK) == 0) {
        s.fd = ::open(s.folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        s.unnamed = s.fd >= 0;
        unnamedError = errno;
    }
    if (s.fd < 0) {
        // Kernels and file systems without unnamed files say so in one of these ways.
        if (unnamedError != EOPNOTSUPP && unnamedError != EISDIR && unnamedError != EINVAL)
            fail(Kind::Folder, unnamedError);
        s.temporary = hiddenName(s.folder);
        s.fd = ::mkstemps(s.temporary.data(), 5);
        if (s.fd < 0) {
            const int error = errno;
            s.temporary.clear();
            fail(Kind::Folder, error);
        }
        ::fchmod(s.fd, 0666 & ~currentUmask());
        rememberTemporary(s.temporary);
    }
    if (s.replaces)
        ::fchmod(s.fd, existing.st_mode & 0777);
}

WholeFile::~WholeFile()
{
    if (m_state->fd >= 0)
        ::close(m_state->fd);
    if (!m_state->temporary.isEmpty())
        ::unlink(m_state->temporary.constData());
    rememberTemporary({});
}

void WholeFile::removeTemporaryOnInterrupt()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, removePendingAndEnd);
}

void WholeFile::write(const char* data, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(m_state->fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(Kind::Target, errno);
        done += static_cast<std::size_t>(n);
    }
}

bool WholeFile::commit(const std::atomic<bool>* stop)
{
    State& s = *m_state;
    if (fsync(s.fd) != 0)
        fail(Kind::Target, errno);
    if (s.unnamed && !s.linkIntoPlace(stop))
        return false;
    if (!s.temporary.isEmpty()) {
        if (stopped(stop))
            return false;
        if (std::rename(s.temporary.constData(), s.target.constData()) != 0)
            fail(Kind::Target, errno);
    }
    // The file is in place: what follows cannot take it back, so nothing here fails. Its data
    // was synced above, so an error the close could report has nothing left to lose.
    s.temporary.clear();
    rememberTemporary({});
    ::close(s.fd);
    s.fd = -1;
    syncFolder(s.folder);
    return true;
}

bool WholeFile::State::linkIntoPlace(const std::atomic<bool>* stop)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    // A new name straight away; a file to replace gets a hidden name first, renamed over it later.
    if (!replaces) {
        if (stopped(stop))
            return false;
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            fail(Kind::Target, errno);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = hiddenName(folder);
        const int probe = ::mkstemps(name.data(), 5); // reserves a free name, then frees it for the link
        if (probe < 0)
            fail(Kind::Target, errno);
        ::close(probe);
        ::unlink(name.constData());
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            temporary = name;
            rememberTemporary(temporary);
            return true;
        }
        if (errno != EEXIST)
            fail(Kind::Target, errno);
    }
    fail(Kind::Target, EEXIST);
}

} // namespace qm
