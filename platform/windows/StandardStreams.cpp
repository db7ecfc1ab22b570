/*
 * Writes text and bytes to standard output or error, and opens standard input and files for
 * reading in binary. writeText sends text to a console as UTF-16 through WriteConsoleW and to
 * anything else as raw bytes through writeAll; writeStandardOutput writes raw bytes and hands back
 * the system's reason on failure. standardOutputIs tells whether standard output is a disk file
 * that is the same file as a given path.
 */
#include "platform/StandardStreams.h"

#include "platform/windows/FileInformation.h"
#include "platform/windows/WidePath.h"

#include <fcntl.h>
#include <io.h>

namespace qm {

namespace {

HANDLE handleOf(StandardStream stream)
{
    // Any stream other than Output is taken as the error stream.
    return GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle; a file or pipe fails it, which is how a
    // console is told from a redirection.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// WriteFile takes the bytes as they are: nothing between them and the file or pipe translates
// line ends.
bool writeAll(HANDLE handle, const char* data, std::size_t size)
{
    while (size > 0) {
        // WriteFile takes a DWORD count, so a larger buffer goes in pieces of at most 2^30 bytes:
        // 3 GiB is three calls of 1 GiB, more if a call writes less.
        const DWORD chunk = size > (1u << 30) ? DWORD(1u << 30) : DWORD(size);
        DWORD written = 0;
        // A call that writes nothing counts as failure, so the loop cannot spin without progress.
        if (!WriteFile(handle, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

bool isTerminal(StandardStream stream) { return isConsole(handleOf(stream)); }

void writeText(StandardStream stream, const QByteArray& text)
{
    const HANDLE handle = handleOf(stream);
    // With no handle, as in a process without a console or redirection, the text is dropped.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    if (!isConsole(handle)) {
        writeAll(handle, text.constData(), std::size_t(text.size()));
        return;
    }
    // A console takes UTF-16 whatever its code page.
    const std::wstring wide = wideText(text);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        // WriteConsoleW may write fewer characters than asked; the rest goes on from there, and an
        // error drops the remainder.
        if (!WriteConsoleW(handle, wide.data() + done, DWORD(wide.size() - done), &written, nullptr) || written == 0)
            return;
        done += written;
    }
}

bool writeStandardOutput(const char* data, std::size_t size, std::string* reason)
{
    // reason must point to a string; it is written only on failure.
    if (writeAll(GetStdHandle(STD_OUTPUT_HANDLE), data, size))
        return true;
    *reason = systemErrorText(GetLastError());
    return false;
}

bool standardOutputIs(const QByteArray& path)
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // Only a disk file can be the file at a path; a console or pipe answers false at once.
    if (out == nullptr || out == INVALID_HANDLE_VALUE || GetFileType(out) != FILE_TYPE_DISK)
        return false;
    const WindowsHandle file = openToQuery(absoluteWidePath(path), true);
    // The two open files are compared, not their names.
    return file.isValid() && sameFile(out, file.get());
}

std::FILE* standardInput()
{
    // Binary mode stops the C runtime from turning "\r\n" into "\n" as it reads.
    _setmode(_fileno(stdin), _O_BINARY);
    return stdin;
}

std::FILE* openToRead(const QByteArray& path) { return _wfopen(absoluteWidePath(path).c_str(), L"rb"); }

} // namespace qm
