#pragma once
// One print of a planned document, on a thread of the printer service: the PDF written into a file
// that appears only once complete, streamed into a printer's job, or, for a printer that takes
// drawings, its pages drawn one by one into the printer's job. A stop request is seen between
// pieces of a picture's data (between pictures and during their decode, when drawn) and last just
// before the file is put in place or the printer's job is finished: a job that stops by then or
// fails leaves no file and no job to print; one that stops later has printed, and says so (Done).
// Touches no widget: the window asks for its state and progress. Going away never waits: the
// thread finishes stopping (a printer's job is cancelled there, within the server's time limit)
// with the state it shares with this object, and the service joins it.
#include "pdf/PdfDocument.h"
#include "pdf/PdfWriter.h"
#include "platform/Printers.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <atomic>
#include <memory>

namespace qm {

class PrinterService;

// Where a print goes: a PDF file (the built-in printer), or a queue of the printers.
struct PrintTarget {
    QByteArray file;
    Printers* printers = nullptr;
    QString queue;
    PrinterOptions options;
    QSizeF paper; // for a queue: the paper's width and length as the printer takes it
};

class PrintJob {
public:
    enum class State { Running, Done, Stopped, Failed };

    // Starts at once on a thread of threads.
    PrintJob(PdfDocument document, PrintTarget target, PrinterService& threads);
    // Asks the job to stop; returns at once.
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    void requestStop() { m_shared->stop.store(true, std::memory_order_relaxed); }
    bool stopRequested() const { return m_shared->stop.load(std::memory_order_relaxed); }
    // Running until the file is in place or gone, or the printer's job finished or released.
    State state() const { return static_cast<State>(m_shared->state.load(std::memory_order_acquire)); }
    bool running() const { return state() == State::Running; }
    // Bytes made so far and about how many there will be (drawn: the pictures' data drawn so far
    // and in all); read on any thread.
    qint64 bytesDone() const { return m_shared->done.load(std::memory_order_relaxed); }
    qint64 bytesTotal() const { return m_shared->total.load(std::memory_order_relaxed); }

    // Once the state is not Running: the reason of a failure, the queue's job number.
    const QString& error() const { return m_shared->error; }
    int printerJob() const { return m_shared->printerJob; }
    // The pictures left out while writing, each with its reason.
    const std::vector<PdfLeftOut>& leftOut() const { return m_shared->leftOut; }
    // The document planned; once Done, its pages are the pages written (without the pictures left
    // out), so what is said of them is said of the print.
    const PdfDocument& document() const { return m_shared->document; }
    const PrintTarget& target() const { return m_shared->target; }

private:
    // What the job's thread and this object share; the thread keeps it alive after this object.
    struct Shared {
        PdfDocument document;
        PrintTarget target;
        std::atomic<bool> stop{false};
        std::atomic<qint64> done{0};
        std::atomic<qint64> total{0};
        // The thread writes error, printerJob, leftOut and the document's pages, then state with
        // release; readers load state with acquire before reading them.
        std::atomic<int> state{static_cast<int>(State::Running)};
        QString error;
        int printerJob = 0;
        std::vector<PdfLeftOut> leftOut;

        void run();
        State print();
        State printDrawn();
    };

    std::shared_ptr<Shared> m_shared;
};

} // namespace qm
