#pragma once
// Holds the next print job of the fake printers at its first write, so a test can act while the
// job is in the middle of its document. Released at the latest when it goes away, so a failed check
// never leaves a job waiting.
#include "fakes/FakePrinters.h"

#include <QSemaphore>

#include <atomic>

namespace qm {

class HeldJob {
public:
    explicit HeldJob(FakePrinters& printers)
    {
        printers.beforeWrite = [this] {
            if (!m_held.exchange(true)) {
                m_reached.release();
                m_proceed.acquire();
            }
        };
    }
    ~HeldJob() { release(); }
    HeldJob(const HeldJob&) = delete;
    HeldJob& operator=(const HeldJob&) = delete;

    // True once the job waits at its first write.
    bool reached() const { return m_reached.available() > 0; }
    void release() { m_proceed.release(); }

private:
    QSemaphore m_reached, m_proceed;
    std::atomic<bool> m_held{false};
};

} // namespace qm
