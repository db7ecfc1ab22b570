#pragma once
// The photo printing wizard: pictures, printer and paper, layout with a live preview, printing
// with progress, and what came out. "Quillmere PDF" writes the file itself; any other printer
// gets the same PDF as one job. Choices are remembered for the next time.
#include "pdf/PdfDocument.h"
#include "photoprint/PhotoJob.h"
#include "photoprint/WizardPictures.h"

#include <QWizard>

#include <functional>

namespace qm {

class Printers;
class Shell;

struct PrintOutcome {
    QByteArray pdf; // the file written (built-in printer)
    int pages = 0;
    qint64 bytes = 0;
    QString queue; // the CUPS queue and its job, otherwise
    int job = 0;
};

class PhotoPrintingWizard : public QWizard {
    Q_OBJECT
public:
    enum PageId { PicturesPage, PrinterPage, LayoutPage, PrintingPage, DonePage };

    struct Services {
        Printers& printers;
        Shell& shell;
        // Asks where to save the PDF, starting with the suggested path; "" when the user cancels.
        std::function<QByteArray(QWidget* parent, const QByteArray& suggested)> askSaveLocation;
    };

    PhotoPrintingWizard(const QList<QByteArray>& paths, Services services, QWidget* parent = nullptr);

    WizardPictures& pictures() { return *m_pictures; }
    PhotoJobOptions& options() { return m_options; }
    QString& printer() { return m_printer; }
    Services& services() { return m_services; }
    PrintOutcome& outcome() { return m_outcome; }

    // The pages as they will be printed from the current choices.
    PdfDocument plannedDocument() const;

    void done(int result) override;

private:
    WizardPictures* m_pictures;
    PhotoJobOptions m_options;
    QString m_printer;
    Services m_services;
    PrintOutcome m_outcome;
};

// The save dialog of the desktop: asks before replacing a file.
QByteArray askSaveLocationWithDialog(QWidget* parent, const QByteArray& suggested);

} // namespace qm
