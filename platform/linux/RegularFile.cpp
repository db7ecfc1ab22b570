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
    m_fd = path.isEmpty() ? -1 : ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        throw FileReadError(FileReadError::Kind::CannotOpen, "Cannot open file", path.isEmpty() ? ENOENT : errno);
    struct stat st;
    if (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        throw FileReadError(FileReadError::Kind::NotRegular, "Not a regular file");
    }
    m_stamp =
        FileStamp{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_size),
                  static_cast<qint64>(st.st_mtim.tv_sec), static_cast<qint64>(st.st_mtim.tv_nsec)};
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

RegularFile::RegularFile(RegularFile&& other) noexcept : m_fd(other.m_fd), m_stamp(other.m_stamp) { other.m_fd = -1; }

qint64 RegularFile::readAt(qint64 offset, char* buffer, qint64 count) const
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::pread(m_fd, buffer + done, static_cast<size_t>(count - done), offset + done);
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

QByteArray RegularFile::readAll(qint64 maxSize) const
{
    if (m_stamp.size > maxSize)
        throw FileReadError(FileReadError::Kind::TooLarge, "File too large");
    QByteArray data(static_cast<qsizetype>(m_stamp.size), Qt::Uninitialized);
    data.resize(static_cast<qsizetype>(readAt(0, data.data(), m_stamp.size)));
    return data;
}

} // namespace qm
