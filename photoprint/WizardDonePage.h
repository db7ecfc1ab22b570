#pragma once
// The wizard's last page: what came out (the file with its pages and size, or the queue and its
// job), the pictures left out with their reasons, and a button that opens the PDF.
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
    PhotoPrintingWizard& m_wizard;
    QLabel* m_summary;
    QPushButton* m_open;
};

} // namespace qm
