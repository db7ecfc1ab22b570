/*
 * Runs the wizard's printing step. Each visit queues a start for the next event-loop turn, which
 * picks a save path or a printer queue and hands the planned document to the wizard's job. The
 * wizard's jobProgress signal drives the bar in kilobytes, and jobEnded leads to ended(), which
 * either explains why the job stopped or fills the wizard's outcome and moves on. m_finished is
 * reset on each visit and is what isComplete reports, so the page is not complete until a job has
 * finished. m_generation ties each deferred start to the visit that queued it.
 */
#include "wizard/WizardPrintingPage.h"

#include "photoprint/MissingGlyphs.h"
#include "photoprint/NameList.h"
#include "photoprint/PrintResolution.h"

#include "platform/PrinterService.h"
#include "wizard/PhotoPrintingWizard.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

// The progress bar counts in kilobytes: an int holds any PDF's size that way.
int kilobytes(qint64 bytes) { return static_cast<int>(std::min<qint64>(bytes / 1024, INT_MAX)); }

} // namespace

// The borderless media is used only when borderless margins are chosen and the paper names one;
// otherwise the paper's media is used, or its name when media is empty.
QString cupsMedia(const PhotoJobOptions& options)
{
    const Paper& paper = options.paper;
    if (options.margins == MarginChoice::Borderless && !paper.borderlessMedia.isEmpty())
        return paper.borderlessMedia;
    return paper.media.isEmpty() ? paper.name : paper.media;
}

WizardPrintingPage::WizardPrintingPage(PhotoPrintingWizard& wizard) : m_wizard(wizard)
{
    setTitle(QStringLiteral("Printing"));
    setSubTitle(QStringLiteral("The pages are made one by one; Cancel stops and leaves no file behind."));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_status);
    column->addWidget(m_progress);
    column->addStretch();
    // The range is set again on every report so a growing estimate widens the bar; the max with 1
    // keeps the range non-empty, so a total of 500 bytes gives 0..1.
    connect(&wizard, &PhotoPrintingWizard::jobProgress, this, [this](qint64 done, qint64 total) {
        // The total is an estimate (small copies are made as the job goes): the bar stops at its end.
        m_progress->setRange(0, std::max(1, kilobytes(total)));
        m_progress->setValue(std::min(kilobytes(done), m_progress->maximum()));
    });
    connect(&wizard, &PhotoPrintingWizard::jobEnded, this, [this] { ended(); });
}

// For example, "/pics/trip/img.jpg" gives folder "/pics/trip", name "trip" and the result
// "/pics/trip/trip.pdf".
QByteArray WizardPrintingPage::suggestedPath() const
{
    // In the first picture's folder, named after that folder.
    const std::vector<PdfPicture> chosen = m_wizard.pictures().chosen();
    const QByteArray first = chosen.empty() ? QByteArray("./photos.jpg") : chosen.front().path;
    // With max(0, ...), a path without a slash gives an empty folder rather than left(-1)'s whole
    // path.
    const QByteArray folder = first.left(std::max(0, static_cast<int>(first.lastIndexOf('/'))));
    const QByteArray name = folder.mid(folder.lastIndexOf('/') + 1);
    return folder + '/' + (name.isEmpty() ? QByteArray("photos") : name) + ".pdf";
}

void WizardPrintingPage::initializePage()
{
    // A visit reached again through Back and Next is not complete until its own job ends.
    m_finished = false;
    setSubTitle(m_wizard.printer() == BuiltInPdfPrinter
                    ? QStringLiteral("The pages are made one by one; Cancel stops and leaves no file behind.")
                    : QStringLiteral("The pages go to the printer as they are made; Cancel stops and takes the job "
                                     "off the queue."));
    // A 0..1 range with value 0 shows an empty bar rather than a busy indicator until the first
    // progress report.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_status->clear();
    // Once the page is on screen; a page left meanwhile starts nothing.
    const int generation = ++m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_generation && m_wizard.currentPage() == this && !m_wizard.jobRunning())
            start();
    });
}

void WizardPrintingPage::start()
{
    const bool builtIn = m_wizard.printer() == BuiltInPdfPrinter;
    PdfDocument document = m_wizard.plannedDocument();
    PrintTarget target;
    if (builtIn) {
        // The save dialog runs here, before any job exists.
        target.file = m_wizard.services().askSaveLocation(this, suggestedPath());
        if (!m_wizard.isVisible())
            return; // the wizard was closed while the save dialog was open
        // With no file chosen, nothing starts and the wizard returns to the page before.
        if (target.file.isEmpty()) {
            m_wizard.back();
            return;
        }
        const QByteArray file = target.file.mid(target.file.lastIndexOf('/') + 1);
        // "/pics/trip.pdf" gives the title "trip"; a name without ".pdf" is used whole.
        document.title = QString::fromUtf8(file.endsWith(".pdf") ? file.chopped(4) : file);
        m_status->setText(QStringLiteral("Writing %1").arg(QString::fromUtf8(target.file)));
    } else {
        target.printers = &m_wizard.services().printers.printers();
        target.queue = m_wizard.printer();
        const PhotoJobOptions& options = m_wizard.options();
        // "print-scaling" set to "none" asks the queue to print the pages at their own size rather
        // than fit them to the paper.
        target.options = {{"media", cupsMedia(options).toUtf8()}, {"print-scaling", "none"}};
        target.paper = options.paper.size;
        // Named as the PDF would be: after the pictures' folder.
        const QByteArray suggested = suggestedPath();
        // chopped(4) drops the ".pdf" that suggestedPath always ends with.
        document.title = QString::fromUtf8(suggested.mid(suggested.lastIndexOf('/') + 1).chopped(4));
        m_status->setText(QStringLiteral("Sending the pages to %1").arg(m_wizard.printerShownAs()));
    }
    // Progress and the end of the job come back through the signals connected in the constructor.
    m_wizard.startJob(std::move(document), std::move(target));
}

void WizardPrintingPage::ended()
{
    const PrintJob& job = *m_wizard.job();
    PrintOutcome& outcome = m_wizard.outcome();
    // A failed job shows its error; any other state that is not Done reads "Stopped.".
    if (job.state() != PrintJob::State::Done) {
        QString text = job.state() == PrintJob::State::Failed ? job.error() : QStringLiteral("Stopped.");
        // When no picture could go in, each one's reason, a few of them.
        for (size_t i = 0; i < job.leftOut().size() && i < size_t(ListedNames); ++i) {
            const PdfLeftOut& left = job.leftOut()[i];
            const QByteArray& path = job.document().pictures[static_cast<size_t>(left.picture)].path;
            text += QStringLiteral("\n%1: %2").arg(QString::fromUtf8(path.mid(path.lastIndexOf('/') + 1)), left.reason);
        }
        // Entries past ListedNames are only counted: with a cap of 5 and 7 left out, five lines
        // are followed by "and 2 more".
        if (job.leftOut().size() > size_t(ListedNames))
            text +=
                QStringLiteral("\nand %1 more").arg(QLocale().toString(qlonglong(job.leftOut().size()) - ListedNames));
        m_status->setText(text);
        Q_EMIT completeChanged(); // the wizard's buttons as after any page: Back to change the target
        return;
    }
    // Starting from an empty outcome keeps fields from an earlier run, such as a queue after a PDF
    // run, from carrying over.
    outcome = PrintOutcome{};
    outcome.pages = static_cast<int>(job.document().pages.size());
    outcome.bytes = job.bytesDone();
    outcome.pdf = job.target().file;
    for (const PdfLeftOut& left : job.leftOut())
        outcome.leftOut.emplace_back(job.document().pictures[static_cast<size_t>(left.picture)].path, left.reason);
    outcome.missingGlyphs = missingGlyphsNotice(job.document());
    outcome.lowResolution = lowResolutionNotice(job.document());
    // Only the queue path in start() sets printers, so the queue fields stay empty for a PDF.
    if (job.target().printers) {
        outcome.queue = job.target().queue;
        outcome.queueShownAs = m_wizard.printerShownAs();
        outcome.job = job.printerJob();
    }
    // Set before completeChanged so the page reports complete before the wizard moves to the next
    // page.
    m_finished = true;
    Q_EMIT completeChanged();
    m_wizard.next();
}

} // namespace qm
