#pragma once
// A file that appears at its path complete or not at all. The data goes into an unnamed temporary
// file in the target's folder, linked into place once it is synced, so a crash leaves nothing;
// where the file system has no unnamed files, into a hidden named one, removed unless committed.
// A new file gets 0666 less the umask; a replaced one keeps its permission bits, never set-id.
#include "pdf/PdfSink.h"

#include <QByteArray>

#include <atomic>

namespace qm {

class AtomicFile : public PdfSink {
public:
    // Throws PdfError with the system's reason: the target is a folder, a device or a FIFO, or
    // its folder takes no new file. A symbolic link is followed: the file it names is replaced.
    explicit AtomicFile(const QByteArray& target);
    // Without a commit nothing is left: no temporary file, the target as it was.
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(const char* data, std::size_t size) override;

    // Syncs the data and puts the file in the target's place. A stop set by then (looked at after
    // the sync, as late as the last step that puts the file in place) throws PdfCancelled and
    // leaves the target as it was; once the file is in place nothing fails. Throws PdfError.
    void commit(const std::atomic<bool>* stop = nullptr);

    // For a program that writes one file at a time: SIGINT, SIGTERM and SIGHUP remove the named
    // temporary file of the file being written before the program ends as the signal asks.
    static void removeTemporaryOnSignals();

private:
    void linkIntoPlace(const std::atomic<bool>* stop);

    QByteArray m_target;
    QByteArray m_folder;
    QByteArray m_temporary;
    int m_fd = -1;
    bool m_unnamed = false;
    bool m_replaces = false;
};

// True when both paths name one file (the same device and inode), links followed.
bool sameFile(const QByteArray& a, const QByteArray& b);

} // namespace qm
