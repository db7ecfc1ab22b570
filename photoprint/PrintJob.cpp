#include "photoprint/PrintJob.h"

#include "pdf/PagesWithout.h"
#include "pdf/PdfWriter.h"
#include "photoprint/FeedOrientation.h"
#include "photoprint/PageDrawing.h"
#include "photoprint/PictureRecheck.h"
#include "platform/PrinterService.h"

#include <QPainter>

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

// What a drawing of the picture counts for in the progress: its data.
qint64 drawnBytes(const PdfPicture& picture) { return picture.dataLength > 0 ? picture.dataLength : picture.fileSize; }

} // namespace

PrintJob::PrintJob(PdfDocument document, PrintTarget target, PrinterService& threads)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->document = std::move(document);
    m_shared->target = std::move(target);
    const PrintTarget& to = m_shared->target;
    if (to.printers && !to.printers->takesDrawnPages(to.queue)) {
        // Sent as the paper is fed, and said so, so that neither the server's filters nor a queue
        // whose default is landscape turn the pages again.
        turnToFeedOrientation(m_shared->document, m_shared->target.paper);
        m_shared->target.options.emplace_back("orientation-requested", "3");
    }
    m_shared->total.store(estimatedPdfBytes(m_shared->document), std::memory_order_relaxed);
    threads.startJob([shared = m_shared] { shared->run(); });
}

PrintJob::~PrintJob() { requestStop(); }

void PrintJob::Shared::run()
{
    State outcome = State::Failed;
    try {
        outcome = print();
    } catch (const PdfCancelled&) {
        outcome = State::Stopped;
    } catch (const PdfNothingLeft& failure) {
        // Each picture's own reason, for the page that says why nothing was printed.
        leftOut = failure.leftOut();
        error = QString::fromLocal8Bit(failure.what());
    } catch (const std::exception& failure) {
        error = QString::fromLocal8Bit(failure.what());
        outcome = stop.load(std::memory_order_relaxed) ? State::Stopped : State::Failed;
    } catch (...) {
        error = QStringLiteral("Unknown error");
    }
    // Published only now: a printer's job unfinished is cancelled by then, a file removed.
    state.store(static_cast<int>(outcome), std::memory_order_release);
}

PrintJob::State PrintJob::Shared::print()
{
    const PdfProgress progress = [this](qint64 doneNow, qint64 totalNow) {
        done.store(doneNow, std::memory_order_relaxed);
        total.store(totalNow, std::memory_order_relaxed);
        return !stop.load(std::memory_order_relaxed);
    };
    if (!target.printers) {
        // The writer looks at the stop request once more after the file is synced, just before it
        // is put in place; once it is, the file is written whatever stop says.
        leftOut = writePdf(document, target.file, progress, &stop);
        if (!leftOut.empty())
            document.pages = pagesWithout(document, leftOut);
        return State::Done;
    }
    if (target.printers->takesDrawnPages(target.queue))
        return printDrawn();
    // Going out of this scope unfinished cancels the printer's job.
    std::unique_ptr<PrinterJob> job = target.printers->startPdfJob(target.queue, document.title, target.options);
    PrinterJobSink sink(*job);
    leftOut = writePdf(document, sink, progress, &stop);
    if (stop.load(std::memory_order_relaxed))
        return State::Stopped;
    job->finish();
    printerJob = job->number();
    if (!leftOut.empty())
        document.pages = pagesWithout(document, leftOut);
    return State::Done;
}

PrintJob::State PrintJob::Shared::printDrawn()
{
    // Pages sent cannot be taken back to be laid out again: what would be left out goes first.
    leftOut = recheckPictures(document, &stop);
    std::vector<PdfPage> pages = pagesWithout(document, leftOut);
    if (pages.empty())
        throw PdfNothingLeft(leftOut);
    qint64 all = 0;
    for (const PdfPage& page : pages)
        for (const PdfDraw& draw : page.draws)
            all += drawnBytes(document.pictures[static_cast<size_t>(draw.picture)]);
    total.store(all, std::memory_order_relaxed);
    const auto pictureDrawn = [this](int picture) {
        done.fetch_add(drawnBytes(document.pictures[static_cast<size_t>(picture)]), std::memory_order_relaxed);
    };
    // Going out of this scope unfinished aborts the printer's job.
    std::unique_ptr<DrawnPrinterJob> job =
        target.printers->startDrawnJob(target.queue, document.title, target.options, target.paper);
    // Each page stands as the printer takes the sheet: a page the other way round is turned onto it.
    const QSizeF sheet(job->page().width(), job->page().height());
    for (PdfPage& page : pages)
        turnToFeedOrientation(page, sheet);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            job->newPage();
        QPainter painter(&job->page());
        drawPage(painter, document, pages[i], &stop, pictureDrawn);
    }
    if (stop.load(std::memory_order_relaxed))
        return State::Stopped;
    job->finish();
    printerJob = job->number();
    document.pages = std::move(pages);
    return State::Done;
}

} // namespace qm
