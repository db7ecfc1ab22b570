#pragma once
// The wizard's fourth page: asks where the PDF goes (built-in printer) or sends it to the queue,
// with a progress bar per page and Cancel, which leaves no file behind.
#include <QWizardPage>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qm {

class PhotoPrintingWizard;

class WizardPrintingPage : public QWizardPage {
public:
    explicit WizardPrintingPage(PhotoPrintingWizard& wizard);
    void initializePage() override;
    bool isComplete() const override { return m_finished; }

private:
    void print();
    QByteArray suggestedPath() const;

    PhotoPrintingWizard& m_wizard;
    QProgressBar* m_progress;
    QLabel* m_status;
    QPushButton* m_cancel;
    bool m_cancelled = false;
    bool m_finished = false;
};

// The media option CUPS takes for a paper of ours.
QString cupsMedia(const QString& paperName);

} // namespace qm
