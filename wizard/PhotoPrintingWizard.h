#pragma once
// The photo printing wizard: pictures, printer and paper, layout with a live preview, printing
// with progress, and what came out. "Quillmere PDF" writes the file itself; any other printer
// gets the same PDF streamed as one job. The print runs on a thread of the printer service; every
// way of closing the wizard while it runs asks the job to stop and closes at once, whatever the
// print server does. Choices are remembered for the next time as the user leaves the layout page
// forward, and so are the wizard's size and place when it closes.
#include "pdf/PdfDocument.h"
#include "photoprint/PhotoJob.h"
#include "photoprint/PrintJob.h"
#include "wizard/WizardPictures.h"

#include <QTimer>
#include <QWizard>

#include <functional>
#include <memory>

namespace qm {

class PrinterService;
class Shell;
class ThreadPriority;

struct PrintOutcome {
    QByteArray pdf; // the file written (built-in printer)
    int pages = 0;
    qint64 bytes = 0;
    QString queue;        // the CUPS queue and its job, otherwise
    QString queueShownAs; // the queue as the printer page showed it
    int job = 0;
    std::vector<std::pair<QByteArray, QString>> leftOut; // while writing, with the reasons
    QString missingGlyphs; // captions drawn with boxes, and the fonts that would draw them
    QString lowResolution; // pictures printed below 200 dots per inch
};

class PhotoPrintingWizard : public QWizard {
    Q_OBJECT
public:
    enum PageId { PicturesPage, PrinterPage, LayoutPage, PrintingPage, DonePage };

    struct Services {
        PrinterService& printers;
        Shell& shell;
        ThreadPriority& threadPriority;
        // Asks where to save the PDF, starting with the suggested path; "" when the user cancels.
        std::function<QByteArray(QWidget* parent, const QByteArray& suggested)> askSaveLocation;
        // The main window's stored thumbnail of each path, an empty array where it has none.
        std::function<std::vector<QByteArray>(const QList<QByteArray>& paths)> storedThumbnails;
    };

    PhotoPrintingWizard(const QList<QByteArray>& paths, Services services, QWidget* parent = nullptr);
    ~PhotoPrintingWizard() override;

    WizardPictures& pictures() { return *m_pictures; }
    PhotoJobOptions& options() { return m_options; }
    QString& printer() { return m_printer; }
    // The chosen printer as the printer page shows it: its description and place.
    QString& printerShownAs() { return m_printerShownAs; }
    Services& services() { return m_services; }
    // Whether a custom frame's size is typed in inches rather than millimetres.
    bool& customInInches() { return m_customInInches; }
    // Keeps the choices made so far for the next run.
    void rememberChoices() const;
    // A window on screen that the wizard must leave in sight when it shows (the tip that tells what
    // to choose in it): the wizard stands beside it when the screen has room, else keeps at least
    // its buttons out from under it.
    void keepClearOf(const QRect& area) { m_keepClear = area; }

    // The smallest the wizard becomes: every page fits at this size.
    static constexpr int MinimumWidth = 640;
    static constexpr int MinimumHeight = 520;
    PrintOutcome& outcome() { return m_outcome; }

    // The pages as they will be printed from the current choices; indices, when given, receives
    // for each of the document's pictures its index in pictures().all().
    PdfDocument plannedDocument(std::vector<int>* indices = nullptr) const;

    // Starts the print; jobProgress follows it and jobEnded says when it is over, unless the
    // wizard was closed meanwhile.
    void startJob(PdfDocument document, PrintTarget target);
    const PrintJob* job() const { return m_job.get(); }
    bool jobRunning() const { return m_job && m_job->running(); }

    // Closing while a job runs asks the job to stop and closes at once.
    void done(int result) override;

protected:
    // Keeps the wizard's size and place for the next run.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

Q_SIGNALS:
    void jobProgress(qint64 bytesDone, qint64 bytesTotal);
    void jobEnded();

private:
    void placeOnScreen();
    void standClearOf(const QRect& area);
    void watchJob();
    void refreshBackButton();

    WizardPictures* m_pictures;
    PhotoJobOptions m_options;
    QString m_printer;
    QString m_printerShownAs;
    bool m_customInInches = false;
    Services m_services;
    PrintOutcome m_outcome;
    std::unique_ptr<PrintJob> m_job;
    QTimer m_jobWatch;
    QRect m_keepClear;
};

// The save dialog of the desktop: asks before replacing a file; a name without a suffix gets
// ".pdf".
QByteArray askSaveLocationWithDialog(QWidget* parent, const QByteArray& suggested);

} // namespace qm
