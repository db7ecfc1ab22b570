/*
 * Reaches standard output and error. writeText goes through stdio's buffered streams, while
 * writeStandardOutput writes the descriptor directly, in full, retrying interruptions.
 */
#include "platform/StandardStreams.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// Any stream but Output maps to standard error.
int descriptorOf(StandardStream stream) { return stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO; }

} // namespace

bool isTerminal(StandardStream stream) { return ::isatty(descriptorOf(stream)) == 1; }

void writeText(StandardStream stream, const QByteArray& text)
{
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()),
                stream == StandardStream::Output ? stdout : stderr);
}

bool writeStandardOutput(const char* data, std::size_t size, std::string* reason)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(STDOUT_FILENO, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // reason must point somewhere; it receives the system's text for the error.
        if (n < 0) {
            *reason = std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool standardOutputIs(const QByteArray& path)
{
    struct stat out, file;
    // True when output goes to the very file at path, matched by device and inode; false if either
    // lookup fails.
    return ::fstat(STDOUT_FILENO, &out) == 0 && ::stat(path.constData(), &file) == 0 && out.st_dev == file.st_dev &&
           out.st_ino == file.st_ino;
}

std::FILE* standardInput() { return stdin; }

// Binary mode; null when the file cannot be opened.
std::FILE* openToRead(const QByteArray& path) { return std::fopen(path.constData(), "rb"); }

} // namespace qm
