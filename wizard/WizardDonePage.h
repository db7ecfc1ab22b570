#pragma once
// The wizard's last page: what came out (the file with its pages and size, or the queue and its
// job, followed for a while as the queue reports it), the pictures left out with their reasons,
// and a button that opens the PDF. Return finishes.
#include "platform/Printers.h"

#include <QTimer>
#include <QWizardPage>

class QLabel;
class QPushButton;

namespace qm {

class PhotoPrintingWizard;

class WizardDonePage : public QWizardPage {
public:
    explicit WizardDonePage(PhotoPrintingWizard& wizard);
    void initializePage() override;

private:
    void askJobState();
    void showJobState(const PrinterJobState& state);
    QString summary() const;

    PhotoPrintingWizard& m_wizard;
    QLabel* m_summary;
    QLabel* m_jobState;
    QPushButton* m_open;
    QLabel* m_nothingOpened; // says where the PDF is when nothing could open it
    QTimer m_follow;
    int m_asked = 0;
    bool m_asking = false;
};

// How a job's state reads on the page.
QString jobStateText(const PrinterJobState& state);

} // namespace qm
