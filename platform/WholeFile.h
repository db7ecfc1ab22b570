#pragma once
// A file that appears at its path complete or not at all: the data goes into a temporary file in
// the target's folder, put in the target's place once it is on the disk. Without that last step
// there is no temporary file and the target is as it was. A symbolic link is followed: the file it
// names is replaced.
//
// Linux: the temporary file is unnamed and linked into place, so a crash leaves nothing; where the
// file system has no unnamed files it is a hidden named one. A new file gets 0666 less the umask;
// a replaced one keeps its permission bits, never set-id.
// Windows: a named temporary file, flushed, then put in place with ReplaceFileW, which keeps the
// replaced file's attributes and access control, or moved into a new name with write-through.
#include <QByteArray>

#include <atomic>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace qm {

class FileWriteError : public std::runtime_error {
public:
    enum class Kind {
        Target,     // the target cannot be written or put in place
        Folder,     // the target's folder takes no new file
        NotRegular, // the target is something other than a regular file (a device, a FIFO)
    };
    // what() is the system's reason, "" for NotRegular.
    FileWriteError(Kind kind, const std::string& reason) : std::runtime_error(reason), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

class WholeFile {
public:
    // Throws FileWriteError: the target is a folder, a device or a FIFO, or its folder takes no
    // new file.
    explicit WholeFile(const QByteArray& target);
    // Without a commit nothing is left: no temporary file, the target as it was.
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Throws FileWriteError.
    void write(const char* data, std::size_t size);

    // Puts the data on the disk and the file in the target's place. A stop set by then (looked at
    // after the data is on the disk, as late as the last step that puts the file in place) returns
    // false and leaves the target as it was; once the file is in place nothing fails. Throws
    // FileWriteError.
    bool commit(const std::atomic<bool>* stop);

    // For a program that writes one file at a time: an interruption (SIGINT, SIGTERM and SIGHUP;
    // Ctrl-C, Ctrl-Break and closing the console) removes the named temporary file of the file
    // being written before the program ends as it was asked to.
    static void removeTemporaryOnInterrupt();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace qm
