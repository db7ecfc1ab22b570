#include "wizard/WizardPrinterPage.h"

#include "platform/OffThread.h"
#include "platform/Printers.h"
#include "wizard/PhotoPrintingWizard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace qm {

namespace {

// How long the page waits for the print server before it says so.
constexpr int ListingLimitMs = 10000;

} // namespace

WizardPrinterPage::WizardPrinterPage(PhotoPrintingWizard& wizard) : m_wizard(wizard)
{
    setTitle(QStringLiteral("Printer and paper"));
    setSubTitle(QStringLiteral("\"Quillmere PDF\" saves a PDF file; any other printer prints it."));
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("printer"));
    m_looking = new QLabel(this);
    m_looking->setObjectName(QStringLiteral("lookingForPrinters"));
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
    form->addRow(QString(), m_looking);
    form->addRow(QStringLiteral("Paper:"), m_paper);
    form->addRow(QStringLiteral("Orientation:"), orientation);
}

void WizardPrinterPage::initializePage()
{
    // Asked anew each time the page opens. Until the server answers, the built-in printer.
    showPrinters(Listing{{BuiltInPdfPrinter}, QString()});
    m_looking->setText(QStringLiteral("Looking for printers\u2026"));
    const int generation = ++m_generation;
    Printers* printers = &m_wizard.services().printers;
    callOffGuiThread<Listing>(
        [printers] {
            return Listing{printers->installedPrinterNames(), printers->defaultPrinter()};
        },
        this,
        [this, generation](Listing listing) {
            if (generation != m_generation)
                return; // an answer to an earlier visit
            ++m_generation;
            m_looking->clear();
            showPrinters(listing);
        });
    QTimer::singleShot(ListingLimitMs, this, [this, generation] {
        if (generation == m_generation)
            m_looking->setText(QStringLiteral("The print server does not answer; the printers it has will join "
                                              "the list if it does."));
    });
    m_paper->setCurrentIndex(std::max(0, m_paper->findText(m_wizard.options().paper.name)));
    m_landscape->setChecked(m_wizard.options().landscape);
}

void WizardPrinterPage::showPrinters(const Listing& listing)
{
    // The user's choice stands when the list grows; else the last printer used, else the system's
    // default, else the built-in one.
    const QString current = m_printer->count() > 1 ? m_printer->currentText() : QString();
    m_printer->clear();
    m_printer->addItems(listing.names);
    if (m_printer->findText(BuiltInPdfPrinter) < 0)
        m_printer->insertItem(0, BuiltInPdfPrinter);
    QString wanted = current;
    for (const QString& candidate : {current, m_wizard.printer(), listing.defaultName}) {
        wanted = candidate;
        if (!wanted.isEmpty() && m_printer->findText(wanted) >= 0)
            break;
        wanted = BuiltInPdfPrinter;
    }
    m_printer->setCurrentIndex(std::max(0, m_printer->findText(wanted)));
}

bool WizardPrinterPage::validatePage()
{
    m_wizard.printer() = m_printer->currentText();
    m_wizard.options().paper = *paperNamed(m_paper->currentText());
    m_wizard.options().landscape = m_landscape->isChecked();
    return true;
}

} // namespace qm
