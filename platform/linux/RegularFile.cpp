#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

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

void RegularFile::copyTo(int target, qint64 offset, qint64 count) const
{
    loff_t from = offset;
    qint64 done = 0;
    // The kernel copies between the files (or shares their blocks) without passing through here.
    while (done < count) {
        const ssize_t n = ::copy_file_range(m_fd, &from, target, nullptr, static_cast<size_t>(count - done), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            break; // not between these files: copied through a buffer below
        if (n < 0)
            throw std::system_error(errno, std::generic_category(), "Cannot write");
        if (n == 0)
            throw FileReadError(FileReadError::Kind::ReadFailed, "The file ended early");
        done += n;
    }
    std::vector<char> block(1 << 20);
    while (done < count) {
        const qint64 n =
            readAt(offset + done, block.data(), std::min<qint64>(count - done, static_cast<qint64>(block.size())));
        if (n == 0)
            throw FileReadError(FileReadError::Kind::ReadFailed, "The file ended early");
        for (qint64 written = 0; written < n;) {
            const ssize_t w = ::write(target, block.data() + written, static_cast<size_t>(n - written));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                throw std::system_error(errno, std::generic_category(), "Cannot write");
            written += w;
        }
        done += n;
    }
}

} // namespace qm
