#include "wizard/WizardPrinterPage.h"

#include "photoprint/PrinterPaper.h"
#include "platform/PrinterService.h"
#include "wizard/PhotoPrintingWizard.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>

namespace qm {

namespace {

// How long the page waits for the print server before it says so.
constexpr int ListingLimitMs = 10000;

// In the order of MarginChoice. The built-in printer has no margins of its own: its first choice
// is the standard quarter inch.
const char* const MarginNames[] = {"Printer's margins", "Borderless", "Custom"};
const char* const StandardMarginName = "Standard";

} // namespace

QString printerLabel(const PrinterDescription& printer)
{
    const QString name = printer.info.isEmpty() ? printer.name : printer.info;
    return printer.location.isEmpty() ? name : QStringLiteral("%1 \u2014 %2").arg(name, printer.location);
}

WizardPrinterPage::WizardPrinterPage(PhotoPrintingWizard& wizard) : m_wizard(wizard)
{
    setTitle(QStringLiteral("Printer and paper"));
    setSubTitle(QStringLiteral("\"Quillmere PDF\" saves a PDF file; any other printer prints it."));
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("printer"));
    m_queue = new QLabel(this);
    m_queue->setObjectName(QStringLiteral("printerQueue"));
    m_queue->setForegroundRole(QPalette::PlaceholderText);
    m_queue->setTextFormat(Qt::PlainText);
    m_looking = new QLabel(this);
    m_looking->setObjectName(QStringLiteral("lookingForPrinters"));
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paper"));
    m_margins = new QComboBox(this);
    m_margins->setObjectName(QStringLiteral("margins"));
    for (const char* name : MarginNames)
        m_margins->addItem(QString::fromLatin1(name));
    m_customMargin = new QDoubleSpinBox(this);
    m_customMargin->setObjectName(QStringLiteral("customMargin"));
    m_customMargin->setDecimals(2);
    m_customMargin->setRange(0, 50);
    m_marginUnit = new QComboBox(this);
    m_marginUnit->setObjectName(QStringLiteral("marginUnit"));
    m_marginUnit->addItems({QStringLiteral("mm"), QStringLiteral("in")});
    auto* portrait = new QRadioButton(QStringLiteral("Portrait"), this);
    portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape = new QRadioButton(QStringLiteral("Landscape"), this);
    m_landscape->setObjectName(QStringLiteral("landscape"));
    portrait->setChecked(true);
    m_portrait = portrait;
    m_orientationIgnored =
        new QLabel(QStringLiteral("A full page photo fills the paper in its own orientation."), this);
    m_orientationIgnored->setObjectName(QStringLiteral("orientationIgnored"));
    m_orientationIgnored->setForegroundRole(QPalette::PlaceholderText);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(m_landscape);
    orientation->addWidget(m_orientationIgnored);
    orientation->addStretch();
    auto* margins = new QHBoxLayout;
    margins->addWidget(m_margins);
    margins->addWidget(m_customMargin);
    margins->addWidget(m_marginUnit);
    margins->addStretch();
    m_form = new QFormLayout(this);
    QFormLayout* form = m_form;
    form->addRow(QStringLiteral("Printer:"), m_printer);
    form->addRow(QString(), m_queue);
    form->addRow(QString(), m_looking);
    form->addRow(QStringLiteral("Paper:"), m_paper);
    form->addRow(QStringLiteral("Margins:"), margins);
    form->addRow(QStringLiteral("Orientation:"), orientation);

    // Coming back from the layout page, whose layout may have changed, does not initialise the page.
    connect(&wizard, &QWizard::currentIdChanged, this, [this](int id) {
        if (id == PhotoPrintingWizard::PrinterPage)
            showWhetherOrientationApplies();
    });
    connect(m_printer, &QComboBox::currentIndexChanged, this, [this] { printerChosen(); });
    connect(m_paper, &QComboBox::currentIndexChanged, this, [this] { paperChosen(); });
    connect(m_margins, &QComboBox::currentIndexChanged, this, [this] { showMargin(); });
    connect(m_marginUnit, &QComboBox::currentIndexChanged, this, [this] { showMargin(); });
    connect(m_customMargin, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (m_margins->currentIndex() == static_cast<int>(MarginChoice::Custom))
            m_customMarginPt = value * pointsPerUnit();
    });
}

void WizardPrinterPage::initializePage()
{
    // Asked anew each time the page opens. Until the server answers, the built-in printer.
    const PhotoJobOptions& options = m_wizard.options();
    m_customMarginPt = options.customMarginPt;
    {
        const QSignalBlocker blockUnit(m_marginUnit), blockMargins(m_margins);
        m_marginUnit->setCurrentIndex(paperInInches(options.paper) ? 1 : 0);
        m_margins->setCurrentIndex(static_cast<int>(options.margins));
    }
    showMargin();
    m_landscape->setChecked(options.landscape);
    showWhetherOrientationApplies();
    m_printer->clear();
    showPrinters(Listing{{PrinterDescription{BuiltInPdfPrinter, {}, {}}}, QString()});
    m_looking->setText(QStringLiteral("Looking for printers\u2026"));
    m_form->setRowVisible(m_looking, true); // shown only while it has something to say
    const int generation = ++m_generation;
    m_wizard.services().printers.ask<Listing>(
        PrinterService::Question::Printers,
        [](Printers& printers) {
            return Listing{printers.describedPrinters(), printers.defaultPrinter()};
        },
        this,
        [this, generation](Listing listing) {
            if (generation != m_generation)
                return; // an answer to an earlier visit
            ++m_generation;
            m_looking->clear();
            m_form->setRowVisible(m_looking, false);
            showPrinters(listing);
        },
        [this, generation](const QString& error) {
            if (generation != m_generation)
                return;
            ++m_generation; // the server did answer: with its error, which stays on the page
            m_looking->setText(error);
        });
    QTimer::singleShot(ListingLimitMs, this, [this, generation] {
        if (generation == m_generation)
            m_looking->setText(QStringLiteral("The print server does not answer; the printers it has will join "
                                              "the list if it does."));
    });
}

void WizardPrinterPage::showWhetherOrientationApplies()
{
    // Each full page stands as its picture does, whatever the orientation chosen here.
    const bool fullPage = m_wizard.options().layout.kind == LayoutKind::FullPage;
    m_portrait->setEnabled(!fullPage);
    m_landscape->setEnabled(!fullPage);
    m_orientationIgnored->setVisible(fullPage);
}

QString WizardPrinterPage::chosenPrinter() const
{
    return m_printer->currentIndex() < 0 ? BuiltInPdfPrinter : m_printer->currentData().toString();
}

void WizardPrinterPage::showPrinters(const Listing& listing)
{
    // The user's choice stands when the list grows; else the last printer used, else the system's
    // default, else the built-in one.
    const QString current = m_printer->count() > 1 ? chosenPrinter() : QString();
    {
        const QSignalBlocker block(m_printer);
        m_printer->clear();
        m_printer->addItem(BuiltInPdfPrinter, BuiltInPdfPrinter);
        // The system's default queue first after the built-in printer, the others in the server's order.
        std::vector<PrinterDescription> queues = listing.printers;
        std::stable_partition(queues.begin(), queues.end(),
                              [&listing](const PrinterDescription& p) { return p.name == listing.defaultName; });
        for (const PrinterDescription& printer : queues)
            if (printer.name != BuiltInPdfPrinter) {
                m_printer->addItem(printerLabel(printer), printer.name);
                m_printer->setItemData(m_printer->count() - 1, printer.name, Qt::ToolTipRole);
            }
        QString wanted = BuiltInPdfPrinter;
        for (const QString& candidate : {current, m_wizard.printer(), listing.defaultName})
            if (!candidate.isEmpty() && m_printer->findData(candidate) >= 0) {
                wanted = candidate;
                break;
            }
        m_printer->setCurrentIndex(std::max(0, m_printer->findData(wanted)));
    }
    // Asked again only when the choice changed (or on the page's first showing).
    if (current != chosenPrinter())
        printerChosen();
}

void WizardPrinterPage::printerChosen()
{
    const QString printer = chosenPrinter();
    const bool builtIn = printer == BuiltInPdfPrinter;
    m_queue->setText(builtIn ? QString() : QStringLiteral("Queue: %1").arg(printer));
    m_form->setRowVisible(m_queue, !builtIn);
    m_margins->setItemText(static_cast<int>(MarginChoice::Printer),
                           QString::fromLatin1(builtIn ? StandardMarginName : MarginNames[0]));
    const Paper wanted = m_paper->currentIndex() >= 0 ? m_papers[static_cast<size_t>(m_paper->currentIndex())]
                                                      : m_wizard.options().paper;
    // The built-in papers until the printer says which it takes (or if it never does).
    showPapers(papers(), wanted);
    const int generation = ++m_paperGeneration;
    if (printer == BuiltInPdfPrinter)
        return;
    // A queue is chosen only once the listing has answered, so the line holds no more than the
    // error of the printer chosen before.
    m_looking->clear();
    m_wizard.services().printers.ask<PrinterPapers>(
        PrinterService::Question::Papers, [printer](Printers& printers) { return printers.papersOf(printer); }, this,
        [this, generation, wanted](PrinterPapers answer) {
            std::vector<Paper> own = papersOfPrinter(answer);
            if (generation == m_paperGeneration && !own.empty())
                showPapers(std::move(own), wanted);
        },
        [this, generation](const QString& error) {
            if (generation == m_paperGeneration)
                m_looking->setText(error);
        });
}

void WizardPrinterPage::showPapers(std::vector<Paper> list, const Paper& wanted)
{
    // A paper of the size chosen before, when this printer has one; else the printer's default,
    // which its list gives first.
    constexpr double SameSizePt = 1.5;
    {
        const QSignalBlocker block(m_paper);
        const QString printersDefault = list.empty() ? QString() : list.front().name;
        m_papers = inChoosingOrder(std::move(list));
        m_paper->clear();
        int index = -1, fallback = 0;
        for (size_t i = 0; i < m_papers.size(); ++i) {
            m_paper->addItem(m_papers[i].name);
            const QSizeF d = m_papers[i].size - wanted.size;
            if (index < 0 && std::abs(d.width()) < SameSizePt && std::abs(d.height()) < SameSizePt)
                index = static_cast<int>(i);
            if (m_papers[i].name == printersDefault)
                fallback = static_cast<int>(i);
        }
        m_paper->setCurrentIndex(index < 0 ? fallback : index);
    }
    paperChosen();
}

void WizardPrinterPage::paperChosen()
{
    // Borderless only where the printer prints this paper to its edges.
    const int index = m_paper->currentIndex();
    const bool borderless = index >= 0 && m_papers[static_cast<size_t>(index)].borderless;
    auto* model = qobject_cast<QStandardItemModel*>(m_margins->model());
    QStandardItem* item = model->item(static_cast<int>(MarginChoice::Borderless));
    item->setEnabled(borderless);
    item->setToolTip(borderless ? QString() : QStringLiteral("This printer does not print this paper to its edges."));
    if (!borderless && m_margins->currentIndex() == static_cast<int>(MarginChoice::Borderless))
        m_margins->setCurrentIndex(static_cast<int>(MarginChoice::Printer));
    showMargin();
}

double WizardPrinterPage::pointsPerUnit() const { return m_marginUnit->currentIndex() == 1 ? 72.0 : pointsPerMm; }

void WizardPrinterPage::showMargin()
{
    // The box shows the margin the choice gives: the printer's widest (each side in the tip), none,
    // or the user's own, which only then can be changed.
    const auto choice = static_cast<MarginChoice>(m_margins->currentIndex());
    const int index = m_paper->currentIndex();
    const QMarginsF printer = index >= 0 ? m_papers[static_cast<size_t>(index)].margins : QMarginsF();
    const double unit = pointsPerUnit();
    double shown = m_customMarginPt;
    QString tip;
    if (choice == MarginChoice::Printer) {
        shown = std::max({printer.left(), printer.top(), printer.right(), printer.bottom()});
        const auto side = [&](double pt) { return QLocale().toString(pt / unit, 'g', 3); };
        tip = QStringLiteral("Left %1, top %2, right %3, bottom %4 %5")
                  .arg(side(printer.left()), side(printer.top()), side(printer.right()), side(printer.bottom()),
                       m_marginUnit->currentText());
    } else if (choice == MarginChoice::Borderless) {
        shown = 0;
    }
    const bool custom = choice == MarginChoice::Custom;
    const QSignalBlocker block(m_customMargin);
    m_customMargin->setValue(shown / unit);
    m_customMargin->setToolTip(tip);
    m_customMargin->setEnabled(custom);
}

bool WizardPrinterPage::validatePage()
{
    PhotoJobOptions& options = m_wizard.options();
    m_wizard.printer() = chosenPrinter();
    m_wizard.printerShownAs() = m_printer->currentText();
    if (m_paper->currentIndex() >= 0)
        options.paper = m_papers[static_cast<size_t>(m_paper->currentIndex())];
    options.margins = static_cast<MarginChoice>(m_margins->currentIndex());
    options.customMarginPt = m_customMarginPt;
    options.landscape = m_landscape->isChecked();
    return true;
}

} // namespace qm
