#pragma once
// The PDF as a file that appears at its path complete or not at all (see WholeFile for how each
// system does it): its errors are the PDF's errors, and a stop before the file is in place is a
// cancel.
#include "pdf/PdfSink.h"
#include "platform/WholeFile.h"

#include <QByteArray>

#include <atomic>

namespace qm {

class AtomicFile : public PdfSink {
public:
    // Throws PdfError with the system's reason: the target is a folder, a device or a FIFO, or
    // its folder takes no new file. A symbolic link is followed: the file it names is replaced.
    explicit AtomicFile(const QByteArray& target);

    void write(const char* data, std::size_t size) override;

    // Puts the data on the disk and the file in the target's place. A stop set by then (looked at
    // after the data is on the disk, as late as the last step that puts the file in place) throws
    // PdfCancelled and leaves the target as it was; once the file is in place nothing fails.
    // Throws PdfError.
    void commit(const std::atomic<bool>* stop = nullptr);

private:
    WholeFile m_file;
};

} // namespace qm
