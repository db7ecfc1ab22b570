/*
 * Runs the wizard's printing step. initializePage resets the page and schedules print for the next
 * turn of the event loop. print asks where to save (built-in printer) or uses a temporary folder,
 * then writes the planned document with writePdf while showing per-page progress and checking the
 * Cancel flag. It records the pages, the size, and either the file or the queue's job in the
 * wizard's outcome. On success it marks the page complete and moves on; on cancel it rejects the
 * wizard; on a write or queue error it stays on the page and shows the reason.
 */
#include "photoprint/WizardPrintingPage.h"

#include "pdf/PdfWriter.h"
#include "photoprint/PhotoPrintingWizard.h"
#include "platform/Printers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace qm {

// Maps the two paper names that are not CUPS media names to custom millimetre sizes, e.g. "10 x 15
// cm" to "Custom.100x150mm"; every other name passes through unchanged.
QString cupsMedia(const QString& paperName)
{
    if (paperName == QLatin1String("10 x 15 cm"))
        return QStringLiteral("Custom.100x150mm");
    if (paperName == QLatin1String("13 x 18 cm"))
        return QStringLiteral("Custom.130x180mm");
    return paperName;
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
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelPrinting"));
    // Only sets a flag; the progress callback in print reads it after each page.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_status);
    column->addWidget(m_progress);
    column->addWidget(m_cancel, 0, Qt::AlignLeft);
    column->addStretch();
}

QByteArray WizardPrintingPage::suggestedPath() const
{
    // In the first picture's folder, named after that folder.
    const std::vector<PdfPicture> chosen = m_wizard.pictures().chosen();
    const QByteArray first = chosen.empty() ? QByteArray("./photos.jpg") : chosen.front().path;
    // std::max keeps left() from getting -1. Example: "/home/u/Trip/a.jpg" gives folder
    // "/home/u/Trip", name "Trip", path "/home/u/Trip/Trip.pdf".
    const QByteArray folder = first.left(std::max(0, static_cast<int>(first.lastIndexOf('/'))));
    const QByteArray name = folder.mid(folder.lastIndexOf('/') + 1);
    return folder + '/' + (name.isEmpty() ? QByteArray("photos") : name) + ".pdf";
}

void WizardPrintingPage::initializePage()
{
    // Reset on every visit, since the user can reach this page again after going back.
    m_cancelled = false;
    m_finished = false;
    m_progress->setValue(0);
    m_status->clear();
    // Once the page is on screen.
    QTimer::singleShot(0, this, [this] { print(); });
}

void WizardPrintingPage::print()
{
    const bool builtIn = m_wizard.printer() == BuiltInPdfPrinter;
    // The spool folder and the PDF in it are removed when print returns, after the queue has been
    // handed the file.
    QTemporaryDir spool;
    QByteArray target;
    if (builtIn) {
        target = m_wizard.services().askSaveLocation(this, suggestedPath());
        if (target.isEmpty()) {
            // Cancelling the save dialog returns to the previous page rather than closing the
            // wizard.
            m_wizard.back();
            return;
        }
    } else {
        target = QFile::encodeName(spool.path()) + "/photos.pdf";
    }
    PdfDocument document = m_wizard.plannedDocument();
    const QByteArray file = target.mid(target.lastIndexOf('/') + 1);
    // The title is the file name without ".pdf": "Trip.pdf" gives "Trip".
    document.title = QString::fromUtf8(file.endsWith(".pdf") ? file.chopped(4) : file);
    m_progress->setRange(0, static_cast<int>(document.pages.size()));
    m_status->setText(builtIn ? QStringLiteral("Writing %1").arg(QString::fromUtf8(target))
                              : QStringLiteral("Preparing the pages for %1").arg(m_wizard.printer()));
    PrintOutcome& outcome = m_wizard.outcome();
    try {
        // Called with the count of pages done; returning false asks writePdf to stop.
        writePdf(document, target, [this](int done, int) {
            m_progress->setValue(done);
            QCoreApplication::processEvents(); // Cancel stays pressable
            return !m_cancelled;
        });
    } catch (const PdfCancelled&) {
        // Cancel ends the whole wizard.
        m_wizard.reject();
        return;
    } catch (const PdfError& error) {
        m_status->setText(QStringLiteral("The PDF could not be written: %1").arg(QString::fromLocal8Bit(error.what())));
        // m_finished stays false, so the page stays incomplete and the message remains on screen.
        return;
    }
    outcome.pages = static_cast<int>(document.pages.size());
    struct stat written;
    // The size is read from the file on disk; if stat fails it is recorded as 0.
    outcome.bytes = ::stat(target.constData(), &written) == 0 ? static_cast<qint64>(written.st_size) : 0;
    if (builtIn) {
        outcome.pdf = target;
    } else {
        try {
            outcome.job = m_wizard.services().printers.printPdf(m_wizard.printer(), target, document.title,
                                                                cupsMedia(m_wizard.options().paper.name));
            outcome.queue = m_wizard.printer();
        } catch (const std::exception& error) {
            m_status->setText(QStringLiteral("%1 did not take the job: %2")
                                  .arg(m_wizard.printer(), QString::fromLocal8Bit(error.what())));
            return;
        }
    }
    // Set before completeChanged, so isComplete answers true when the wizard asks; next() then
    // moves on.
    m_finished = true;
    Q_EMIT completeChanged();
    m_wizard.next();
}

} // namespace qm
