#include "photoprint/PrintJob.h"

#include "pdf/PdfWriter.h"

namespace qm {

namespace {

// The PDF's bytes into a printer's job as they are made.
class PrinterJobSink : public PdfSink {
public:
    explicit PrinterJobSink(PrinterJob& job) : m_job(job) {}
    void write(const char* data, std::size_t size) override
    {
        try {
            m_job.write(data, size);
        } catch (const std::runtime_error& error) {
            throw PdfError(error.what());
        }
    }

private:
    PrinterJob& m_job;
};

} // namespace

PrintJob::PrintJob(PdfDocument document, PrintTarget target)
    : m_document(std::move(document)), m_target(std::move(target))
{
    m_total.store(estimatedPdfBytes(m_document), std::memory_order_relaxed);
    m_thread = std::thread([this] { run(); });
}

PrintJob::~PrintJob()
{
    requestStop();
    wait();
}

void PrintJob::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void PrintJob::finish(State state) { m_state.store(static_cast<int>(state), std::memory_order_release); }

void PrintJob::run()
{
    const PdfProgress progress = [this](qint64 done, qint64 total) {
        m_done.store(done, std::memory_order_relaxed);
        m_total.store(total, std::memory_order_relaxed);
        return !m_stop.load(std::memory_order_relaxed);
    };
    try {
        if (m_target.printers) {
            std::unique_ptr<PrinterJob> job =
                m_target.printers->startPdfJob(m_target.queue, m_document.title, m_target.options);
            PrinterJobSink sink(*job);
            m_leftOut = writePdf(m_document, sink, progress, &m_stop);
            if (m_stop.load(std::memory_order_relaxed))
                return finish(State::Stopped); // the job goes away unfinished: cancelled
            job->finish();
            m_printerJob = job->number();
        } else {
            // The writer looks at the stop request once more before the file is put in place.
            m_leftOut = writePdf(m_document, m_target.file, progress, &m_stop);
        }
        finish(State::Done);
    } catch (const PdfCancelled&) {
        finish(State::Stopped);
    } catch (const std::exception& error) {
        m_error = QString::fromLocal8Bit(error.what());
        finish(m_stop.load(std::memory_order_relaxed) ? State::Stopped : State::Failed);
    }
}

} // namespace qm
