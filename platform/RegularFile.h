#pragma once
// The one way the program opens a file to read it: the path's bytes go to the system as they are,
// and anything but a regular file (a FIFO, a device, a socket, a folder) is refused before a byte
// is read, so no open or read can block.
#include <QByteArray>

#include <cstdint>
#include <stdexcept>

namespace qm {

class FileReadError : public std::runtime_error {
public:
    enum class Kind {
        CannotOpen, // missing, vanished or not readable
        NotRegular, // a FIFO, device, socket or folder
        TooLarge,   // larger than the caller's limit
        ReadFailed, // an input error after the file was opened
    };
    FileReadError(Kind kind, const char* text, int code = 0) : std::runtime_error(text), m_kind(kind), m_code(code) {}
    Kind kind() const { return m_kind; }
    // The system's error number where it gave one, else 0.
    int code() const { return m_code; }

private:
    Kind m_kind;
    int m_code;
};

// What tells one state of a file from another: which file it is, its size and when it changed.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    // The modification time as the file system keeps it: seconds since 1970 (negative before) and
    // nanoseconds, never folded into one number, which would overflow from the year 2262.
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

class RegularFile {
public:
    // Opens path read-only. Throws FileReadError (CannotOpen or NotRegular).
    explicit RegularFile(const QByteArray& path);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    RegularFile& operator=(RegularFile&&) = delete;

    // The size when the file was opened.
    qint64 size() const { return m_stamp.size; }
    // The file's stamp when it was opened.
    const FileStamp& stamp() const { return m_stamp; }

    // Reads up to count bytes at offset into buffer; fewer at the end of the file. Throws
    // FileReadError (ReadFailed). Safe to call from several threads at once.
    qint64 readAt(qint64 offset, char* buffer, qint64 count) const;

    // The whole file. Throws FileReadError (TooLarge when it is larger than maxSize, ReadFailed).
    QByteArray readAll(qint64 maxSize) const;

private:
    // A file descriptor on Linux, a HANDLE on Windows; -1 (INVALID_HANDLE_VALUE there) when none.
    std::intptr_t m_handle = -1;
    FileStamp m_stamp;
};

} // namespace qm
