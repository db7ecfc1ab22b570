/*
 * Opens a path read-only as a regular file, or throws FileReadError, and records its device,
 * inode, size and modification time. readAt then reads at any offset through pread, which moves no
 * shared position, so calls need no order.
 */
#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

RegularFile::RegularFile(const QByteArray& path)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It has no effect on
    // the reads of a regular file.
    const int fd = path.isEmpty() ? -1 : ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw FileReadError(FileReadError::Kind::CannotOpen, "Cannot open file", path.isEmpty() ? ENOENT : errno);
    struct stat st;
    // The check and the stamp come from the opened descriptor, so they describe the file actually
    // held, not whatever the path names later.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileReadError(FileReadError::Kind::NotRegular, "Not a regular file");
    }
    m_handle = fd;
    m_stamp =
        FileStamp{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_size),
                  static_cast<qint64>(st.st_mtim.tv_sec), static_cast<qint64>(st.st_mtim.tv_nsec)};
}

RegularFile::~RegularFile()
{
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
}

// Loops because pread may return fewer bytes. Less than count comes back only at end of file, e.g.
// a 10-byte file with readAt(8, buf, 5) gives 2.
qint64 RegularFile::readAt(qint64 offset, char* buffer, qint64 count) const
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(static_cast<int>(m_handle), buffer + done, static_cast<size_t>(count - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileReadError(FileReadError::Kind::ReadFailed, "Cannot read file");
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

} // namespace qm
