#include "pdf/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

[[noreturn]] void fail(const char* what, int error) { throw PdfError(std::string(what) + ": " + std::strerror(error)); }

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

void throwIfStopped(const std::atomic<bool>* stop)
{
    if (stop && stop->load(std::memory_order_relaxed))
        throw PdfCancelled();
}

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

bool sameFile(const QByteArray& a, const QByteArray& b)
{
    struct stat first, second;
    return ::stat(a.constData(), &first) == 0 && ::stat(b.constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

AtomicFile::AtomicFile(const QByteArray& target) : m_target(target)
{
    if (target.isEmpty())
        fail("Cannot write the PDF", ENOENT);
    struct stat existing;
    if (::lstat(target.constData(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
        char* resolved = ::realpath(target.constData(), nullptr);
        if (resolved) {
            m_target = resolved;
            std::free(resolved);
        } else if (errno != ENOENT) {
            fail("Cannot write the PDF", errno);
        }
    }
    if (m_target.endsWith('/'))
        fail("Cannot write the PDF", EISDIR);
    m_replaces = ::stat(m_target.constData(), &existing) == 0;
    if (m_replaces && S_ISDIR(existing.st_mode))
        fail("Cannot write the PDF", EISDIR);
    if (m_replaces && !S_ISREG(existing.st_mode))
        throw PdfError("Cannot write the PDF: it would replace something that is not a regular file");
    m_folder = folderOf(m_target);
    // An unnamed file is linked through /proc, so both are needed.
    int unnamedError = EOPNOTSUPP;
    if (::access("/proc/self/fd", X_OK) == 0) {
        m_fd = ::open(m_folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        m_unnamed = m_fd >= 0;
        unnamedError = errno;
    }
    if (m_fd < 0) {
        // Kernels and file systems without unnamed files say so in one of these ways.
        if (unnamedError != EOPNOTSUPP && unnamedError != EISDIR && unnamedError != EINVAL)
            fail("Cannot write in the folder of the PDF", unnamedError);
        m_temporary = hiddenName(m_folder);
        m_fd = ::mkstemps(m_temporary.data(), 5);
        if (m_fd < 0) {
            const int error = errno;
            m_temporary.clear();
            fail("Cannot write in the folder of the PDF", error);
        }
        ::fchmod(m_fd, 0666 & ~currentUmask());
        rememberTemporary(m_temporary);
    }
    if (m_replaces)
        ::fchmod(m_fd, existing.st_mode & 0777);
}

AtomicFile::~AtomicFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    rememberTemporary({});
}

void AtomicFile::removeTemporaryOnSignals()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, removePendingAndEnd);
}

void AtomicFile::write(const char* data, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(m_fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("Cannot write the PDF", errno);
        done += static_cast<std::size_t>(n);
    }
}

void AtomicFile::commit(const std::atomic<bool>* stop)
{
    if (fsync(m_fd) != 0)
        fail("Cannot write the PDF", errno);
    if (m_unnamed)
        linkIntoPlace(stop);
    if (!m_temporary.isEmpty()) {
        throwIfStopped(stop);
        if (std::rename(m_temporary.constData(), m_target.constData()) != 0)
            fail("Cannot write the PDF", errno);
    }
    // The file is in place: what follows cannot take it back, so nothing here fails. Its data
    // was synced above, so an error the close could report has nothing left to lose.
    m_temporary.clear();
    rememberTemporary({});
    ::close(m_fd);
    m_fd = -1;
    syncFolder(m_folder);
}

void AtomicFile::linkIntoPlace(const std::atomic<bool>* stop)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    // A new name straight away; a file to replace gets a hidden name first, renamed over it below.
    if (!m_replaces) {
        throwIfStopped(stop);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, m_target.constData(), AT_SYMLINK_FOLLOW) == 0)
            return;
        if (errno != EEXIST)
            fail("Cannot write the PDF", errno);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = hiddenName(m_folder);
        const int probe = ::mkstemps(name.data(), 5); // reserves a free name, then frees it for the link
        if (probe < 0)
            fail("Cannot write the PDF", errno);
        ::close(probe);
        ::unlink(name.constData());
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = name;
            rememberTemporary(m_temporary);
            return;
        }
        if (errno != EEXIST)
            fail("Cannot write the PDF", errno);
    }
    fail("Cannot write the PDF", EEXIST);
}

} // namespace qm
