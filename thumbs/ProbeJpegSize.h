#pragma once
// Reads a JPEG's frame size from the markers at the head of its file, without decoding anything.
#include <QByteArray>

#include <cstdint>
#include <stdexcept>

namespace qm {

class FileOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Walks the markers of the file at path. Writes width and height only when it reaches a
// start-of-frame segment (any SOF kind) and leaves them as they were otherwise, also for something
// that is not a regular file. Throws FileOpenError when the file cannot be opened. The walk always
// ends, whatever the bytes.
void ProbeJpegSize(const QByteArray& path, int& width, int& height);

// The same walk over bytes in memory.
void ProbeJpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

} // namespace qm
