#pragma once
// The wizard's second page: the printer, its papers and their margins, and the orientation. The
// printers and a queue's papers are asked for off the GUI thread; the built-in printer and its
// papers are there at once, the queues join when the print server answers, a queue's own papers
// replace the built-in list when its printer says which it takes, a server that does not answer in
// time is said to be silent, and one that answers with an error is quoted.
#include "photoprint/Paper.h"
#include "platform/Printers.h"

#include <QWizardPage>

#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QRadioButton;

namespace qm {

class PhotoPrintingWizard;

// How a queue is shown: its printer's description and location; the queue's name alone when the
// printer describes itself with neither.
QString printerLabel(const PrinterDescription& printer);

class WizardPrinterPage : public QWizardPage {
public:
    explicit WizardPrinterPage(PhotoPrintingWizard& wizard);
    void initializePage() override;
    bool validatePage() override;

private:
    struct Listing {
        std::vector<PrinterDescription> printers;
        QString defaultName;
    };
    void showPrinters(const Listing& listing);
    QString chosenPrinter() const;
    void printerChosen();
    void showPapers(std::vector<Paper> papers, const Paper& wanted);
    void paperChosen();
    void showMargin();
    void showWhetherOrientationApplies();
    double pointsPerUnit() const; // of the margin's unit

    PhotoPrintingWizard& m_wizard;
    QComboBox* m_printer;
    QLabel* m_queue;
    QLabel* m_looking;
    QComboBox* m_paper;
    std::vector<Paper> m_papers; // as listed in m_paper
    QComboBox* m_margins;
    QDoubleSpinBox* m_customMargin;
    QComboBox* m_marginUnit;
    double m_customMarginPt = DefaultMarginPt; // the user's own margin, kept while another is shown
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QLabel* m_orientationIgnored; // why the orientation is not offered, when it is not
    QFormLayout* m_form;
    int m_generation = 0;
    int m_paperGeneration = 0;
};

} // namespace qm
