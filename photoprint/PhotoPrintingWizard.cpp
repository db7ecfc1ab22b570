/*
 * Runs a five-page photo printing wizard around one shared set of layout options and a chosen
 * printer. Paper, orientation, layout and printer are restored from QSettings when it opens and
 * saved only when it is accepted. Each page is handed the wizard itself, and plannedDocument lays
 * out whichever pictures are chosen at the moment of the call with the current options.
 * askSaveLocationWithDialog asks for where to save the PDF and returns the path as file-system
 * bytes.
 */
#include "photoprint/PhotoPrintingWizard.h"

#include "photoprint/WizardDonePage.h"
#include "photoprint/WizardLayoutPage.h"
#include "photoprint/WizardPicturesPage.h"
#include "photoprint/WizardPrinterPage.h"
#include "photoprint/WizardPrintingPage.h"

#include <QFile>
#include <QFileDialog>
#include <QSettings>

namespace qm {

PhotoPrintingWizard::PhotoPrintingWizard(const QList<QByteArray>& paths, Services services, QWidget* parent)
    : QWizard(parent), m_pictures(new WizardPictures(paths, this)), m_services(std::move(services))
{
    setObjectName(QStringLiteral("photoPrintingWizard"));
    setWindowTitle(QStringLiteral("Photo Printing Wizard"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnLastPage);
    setOption(QWizard::NoCancelButtonOnLastPage);
    // A missing or unrecognised stored name falls back: the paper to the system locale's default,
    // the layout to the first of pageLayouts.
    const QSettings settings;
    m_options.paper =
        paperNamed(settings.value(QStringLiteral("wizard/paper")).toString()).value_or(defaultPaper(QLocale::system()));
    m_options.landscape = settings.value(QStringLiteral("wizard/landscape"), false).toBool();
    m_options.layout =
        layoutNamed(settings.value(QStringLiteral("wizard/layout")).toString()).value_or(pageLayouts().front());
    m_options.placement = PlacementOptions{true, true}; // photo prints fill their frames
    m_printer = settings.value(QStringLiteral("wizard/printer")).toString();
    setPage(PicturesPage, new WizardPicturesPage(*this));
    setPage(PrinterPage, new WizardPrinterPage(*this));
    setPage(LayoutPage, new WizardLayoutPage(*this));
    setPage(PrintingPage, new WizardPrintingPage(*this));
    setPage(DonePage, new WizardDonePage(*this));
    resize(640, 520);
}

PdfDocument PhotoPrintingWizard::plannedDocument() const
{
    // Works on a copy, so the "Photos" fallback title never changes m_options.
    PhotoJobOptions options = m_options;
    if (options.title.isEmpty())
        options.title = QStringLiteral("Photos");
    return layOutPictures(m_pictures->chosen(), options);
}

void PhotoPrintingWizard::done(int result)
{
    // Only an accepted wizard saves; a cancelled one leaves the last saved choices as they were.
    if (result == QDialog::Accepted) {
        QSettings settings;
        settings.setValue(QStringLiteral("wizard/printer"), m_printer);
        // Stored as the paper name and layout keyword, the forms paperNamed and layoutNamed read
        // back in the constructor.
        settings.setValue(QStringLiteral("wizard/paper"), m_options.paper.name);
        settings.setValue(QStringLiteral("wizard/landscape"), m_options.landscape);
        settings.setValue(QStringLiteral("wizard/layout"), m_options.layout.keyword);
    }
    QWizard::done(result);
}

QByteArray askSaveLocationWithDialog(QWidget* parent, const QByteArray& suggested)
{
    const QString chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("Save the PDF"),
                                                        QFile::decodeName(suggested), QStringLiteral("PDF (*.pdf)"));
    // An empty result means the dialog was cancelled; encodeName turns the chosen path into the
    // bytes the file system uses.
    return chosen.isEmpty() ? QByteArray() : QFile::encodeName(chosen);
}

} // namespace qm
