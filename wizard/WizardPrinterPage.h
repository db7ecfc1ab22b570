#pragma once
// The wizard's second page: the printer, the paper and its orientation. The printers are asked
// for off the GUI thread; the built-in one is there at once, the queues join when the print
// server answers, and a server that does not answer in time is said to be silent.
#include <QStringList>
#include <QWizardPage>

class QComboBox;
class QLabel;
class QRadioButton;

namespace qm {

class PhotoPrintingWizard;

class WizardPrinterPage : public QWizardPage {
public:
    explicit WizardPrinterPage(PhotoPrintingWizard& wizard);
    void initializePage() override;
    bool validatePage() override;

private:
    struct Listing {
        QStringList names;
        QString defaultName;
    };
    void showPrinters(const Listing& listing);

    PhotoPrintingWizard& m_wizard;
    QComboBox* m_printer;
    QLabel* m_looking;
    QComboBox* m_paper;
    QRadioButton* m_landscape;
    int m_generation = 0;
};

} // namespace qm
