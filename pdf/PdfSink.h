#pragma once
// Where a PDF's bytes go as they are made: a file that appears complete or not at all, or a
// printer's job. The writer only appends; whoever made the sink decides when it is complete.
#include <QByteArray>

#include <cstddef>
#include <stdexcept>

namespace qm {

class PdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PdfCancelled : public PdfError {
public:
    PdfCancelled() : PdfError("Cancelled") {}
};

class PdfSink {
public:
    virtual ~PdfSink() = default;
    // Throws PdfError with the system's reason.
    virtual void write(const char* data, std::size_t size) = 0;
};

} // namespace qm
