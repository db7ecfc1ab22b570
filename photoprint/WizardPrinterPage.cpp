/*
 * The page for choosing the printer, the paper and the orientation. The constructor builds the
 * controls once and fills the paper list from papers(). initializePage refills the printer list
 * and loads the wizard's current choices into the controls. validatePage writes the controls back
 * to the wizard when the user moves on.
 */
#include "photoprint/WizardPrinterPage.h"

#include "photoprint/PhotoPrintingWizard.h"
#include "platform/Printers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace qm {

WizardPrinterPage::WizardPrinterPage(PhotoPrintingWizard& wizard) : m_wizard(wizard)
{
    setTitle(QStringLiteral("Printer and paper"));
    setSubTitle(QStringLiteral("\"Quillmere PDF\" saves a PDF file; any other printer prints it."));
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("printer"));
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paper"));
    for (const Paper& paper : papers())
        m_paper->addItem(paper.name);
    auto* portrait = new QRadioButton(QStringLiteral("Portrait"), this);
    portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape = new QRadioButton(QStringLiteral("Landscape"), this);
    m_landscape->setObjectName(QStringLiteral("landscape"));
    portrait->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(m_landscape);
    orientation->addStretch();
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Printer:"), m_printer);
    form->addRow(QStringLiteral("Paper:"), m_paper);
    form->addRow(QStringLiteral("Orientation:"), orientation);
}

void WizardPrinterPage::initializePage()
{
    // Asked anew each time the page opens; the last printer used first, else the system's default,
    // else the built-in one.
    m_printer->clear();
    // Cleared and refilled on each visit, so printers added or removed since the last visit show
    // up.
    m_printer->addItems(m_wizard.services().printers.installedPrinterNames());
    QString wanted = m_wizard.printer();
    if (m_printer->findText(wanted) < 0)
        wanted = m_wizard.services().printers.defaultPrinter();
    if (m_printer->findText(wanted) < 0)
        wanted = BuiltInPdfPrinter;
    // If even the built-in name is not listed, findText gives -1 and std::max falls back to the
    // first row.
    m_printer->setCurrentIndex(std::max(0, m_printer->findText(wanted)));
    // A saved paper name that is not in the list also falls back to the first paper.
    m_paper->setCurrentIndex(std::max(0, m_paper->findText(m_wizard.options().paper.name)));
    m_landscape->setChecked(m_wizard.options().landscape);
}

bool WizardPrinterPage::validatePage()
{
    m_wizard.printer() = m_printer->currentText();
    // The combo holds only names added from papers() in the constructor, so the lookup is always
    // by one of those names.
    m_wizard.options().paper = *paperNamed(m_paper->currentText());
    m_wizard.options().landscape = m_landscape->isChecked();
    // Always accepts; no combination is refused here.
    return true;
}

} // namespace qm
