#pragma once
// The wizard's second page: the printer, the paper and its orientation.
#include <QWizardPage>

class QComboBox;
class QRadioButton;

namespace qm {

class PhotoPrintingWizard;

class WizardPrinterPage : public QWizardPage {
public:
    explicit WizardPrinterPage(PhotoPrintingWizard& wizard);
    void initializePage() override;
    bool validatePage() override;

private:
    PhotoPrintingWizard& m_wizard;
    QComboBox* m_printer;
    QComboBox* m_paper;
    QRadioButton* m_landscape;
};

} // namespace qm
