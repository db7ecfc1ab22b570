#pragma once
// The wizard's fourth page: asks where the PDF goes (built-in printer) or streams it to the queue,
// while a bar follows the bytes made. The wizard's Cancel stops it and leaves no file and no job;
// after a failure the page says why and offers Back and Cancel.
#include "photoprint/PhotoJob.h"

#include <QWizardPage>

class QLabel;
class QProgressBar;

namespace qm {

class PhotoPrintingWizard;

class WizardPrintingPage : public QWizardPage {
public:
    explicit WizardPrintingPage(PhotoPrintingWizard& wizard);
    void initializePage() override;
    bool isComplete() const override { return m_finished; }

private:
    void start();
    void ended();
    QByteArray suggestedPath() const;

    PhotoPrintingWizard& m_wizard;
    QProgressBar* m_progress;
    QLabel* m_status;
    bool m_finished = false;
    int m_generation = 0;
};

// The media option a queue takes for the chosen paper: its borderless variant when printing borderless.
QString cupsMedia(const PhotoJobOptions& options);

} // namespace qm
