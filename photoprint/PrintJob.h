#pragma once
// One print of a planned document, on a thread of its own: the PDF written into a file that
// appears only once complete, or streamed into a printer's job. A stop request is seen between
// pieces of a picture's data; a job that stops or fails leaves no file and no job to print.
// Touches no widget: the window asks for its state and progress.
#include "pdf/PdfDocument.h"
#include "pdf/PdfWriter.h"
#include "platform/Printers.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

namespace qm {

// Where a print goes: a PDF file (the built-in printer), or a queue of the printers.
struct PrintTarget {
    QByteArray file;
    Printers* printers = nullptr;
    QString queue;
    PrinterOptions options;
};

class PrintJob {
public:
    enum class State { Running, Done, Stopped, Failed };

    // Starts at once.
    PrintJob(PdfDocument document, PrintTarget target);
    // Asks the job to stop and waits for it.
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    void requestStop() { m_stop.store(true, std::memory_order_relaxed); }
    bool stopRequested() const { return m_stop.load(std::memory_order_relaxed); }
    State state() const { return static_cast<State>(m_state.load(std::memory_order_acquire)); }
    bool running() const { return state() == State::Running; }
    // Bytes made so far and about how many there will be; read on any thread.
    qint64 bytesDone() const { return m_done.load(std::memory_order_relaxed); }
    qint64 bytesTotal() const { return m_total.load(std::memory_order_relaxed); }
    void wait();

    // Once the state is not Running: the reason of a failure, the queue's job number.
    const QString& error() const { return m_error; }
    int printerJob() const { return m_printerJob; }
    // The pictures left out while writing, each with its reason.
    const std::vector<PdfLeftOut>& leftOut() const { return m_leftOut; }
    const PdfDocument& document() const { return m_document; }
    const PrintTarget& target() const { return m_target; }

private:
    void run();
    void finish(State state);

    PdfDocument m_document;
    PrintTarget m_target;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    // The worker writes m_error, m_printerJob and m_leftOut, then m_state with release; readers load
    // m_state with acquire before reading them.
    std::atomic<int> m_state{static_cast<int>(State::Running)};
    QString m_error;
    int m_printerJob = 0;
    std::vector<PdfLeftOut> m_leftOut;
    std::thread m_thread;
};

} // namespace qm
