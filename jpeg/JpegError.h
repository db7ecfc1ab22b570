#pragma once
// The errors of JPEG reading and writing.
#include <stdexcept>

namespace qm {

// A decoder or encoder error, or data that is no JPEG (not a warning: a truncated file still
// decodes as far as it goes).
class JpegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture far larger than its use needs, or than a decode may take: its data may be fine.
class JpegTooLarge : public JpegError {
public:
    using JpegError::JpegError;
};

// A decode given up because its caller asked it to stop; the picture itself may be fine.
class JpegStopped : public JpegError {
public:
    JpegStopped() : JpegError("Decoding stopped") {}
};

} // namespace qm
