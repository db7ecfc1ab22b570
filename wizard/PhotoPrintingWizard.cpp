#include "wizard/PhotoPrintingWizard.h"

#include "platform/PrinterService.h"

#include "wizard/WizardDonePage.h"
#include "wizard/WizardLayoutPage.h"
#include "wizard/WizardPicturesPage.h"
#include "wizard/WizardPrinterPage.h"
#include "wizard/WizardPrintingPage.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace qm {

namespace {

// How often the window looks at a running job: smooth progress, and a stop seen at once.
constexpr int JobWatchMs = 30;

std::vector<QByteArray> storedThumbnailsFor(const PhotoPrintingWizard::Services& services,
                                            const QList<QByteArray>& paths)
{
    return services.storedThumbnails ? services.storedThumbnails(paths) : std::vector<QByteArray>();
}

} // namespace

PhotoPrintingWizard::PhotoPrintingWizard(const QList<QByteArray>& paths, Services services, QWidget* parent)
    : QWizard(parent),
      m_pictures(new WizardPictures(paths, storedThumbnailsFor(services, paths), services.threadPriority, this)),
      m_services(std::move(services))
{
    setObjectName(QStringLiteral("photoPrintingWizard"));
    setWindowTitle(QStringLiteral("Photo Printing Wizard"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnLastPage);
    setOption(QWizard::NoCancelButtonOnLastPage);
    const QSettings settings;
    // A printer's own paper is not among the built-in ones: its size finds it again in its printer's list.
    const QString paperName = settings.value(QStringLiteral("wizard/paper")).toString();
    const QSizeF paperSize = settings.value(QStringLiteral("wizard/paperSize")).toSizeF();
    m_options.paper = paperNamed(paperName).value_or(defaultPaper(QLocale::system()));
    if (!paperNamed(paperName) && paperSize.width() > 0 && paperSize.height() > 0) {
        m_options.paper.name = paperName;
        m_options.paper.size = paperSize;
    }
    m_options.margins =
        marginChoiceNamed(settings.value(QStringLiteral("wizard/margins")).toString()).value_or(MarginChoice::Printer);
    m_options.customMarginPt = settings.value(QStringLiteral("wizard/customMargin"), DefaultMarginPt).toDouble();
    m_options.landscape = settings.value(QStringLiteral("wizard/landscape"), false).toBool();
    m_options.layout =
        layoutNamed(settings.value(QStringLiteral("wizard/layout")).toString()).value_or(pageLayouts().front());
    m_options.placement = PlacementOptions{true, true}; // photo prints fill their frames
    m_options.cutGuides = settings.value(QStringLiteral("wizard/cutGuides"), false).toBool();
    m_options.captions =
        captionChoiceNamed(settings.value(QStringLiteral("wizard/captions")).toString()).value_or(CaptionChoice::None);
    m_printer = settings.value(QStringLiteral("wizard/printer")).toString();
    setPage(PicturesPage, new WizardPicturesPage(*this));
    setPage(PrinterPage, new WizardPrinterPage(*this));
    setPage(LayoutPage, new WizardLayoutPage(*this));
    setPage(PrintingPage, new WizardPrintingPage(*this));
    setPage(DonePage, new WizardDonePage(*this));
    // Back goes nowhere while a job runs: the wizard's own connection is replaced by one that asks.
    QAbstractButton* backButton = button(QWizard::BackButton);
    disconnect(backButton, nullptr, this, nullptr);
    connect(backButton, &QAbstractButton::clicked, this, [this] {
        if (!jobRunning())
            back();
    });
    // After the wizard's own handling of these, which enables Back again.
    connect(this, &QWizard::currentIdChanged, this, &PhotoPrintingWizard::refreshBackButton);
    for (const int id : pageIds())
        connect(page(id), &QWizardPage::completeChanged, this, &PhotoPrintingWizard::refreshBackButton);
    m_jobWatch.setInterval(JobWatchMs);
    connect(&m_jobWatch, &QTimer::timeout, this, &PhotoPrintingWizard::watchJob);
    resize(640, 520);
}

PhotoPrintingWizard::~PhotoPrintingWizard() = default;

PdfDocument PhotoPrintingWizard::plannedDocument(std::vector<int>* indices) const
{
    PhotoJobOptions options = m_options;
    if (options.title.isEmpty())
        options.title = QStringLiteral("Photos");
    return layOutPictures(m_pictures->chosen(indices), options);
}

void PhotoPrintingWizard::startJob(PdfDocument document, PrintTarget target)
{
    m_job = std::make_unique<PrintJob>(std::move(document), std::move(target), m_services.printers);
    m_jobWatch.start();
    refreshBackButton();
}

void PhotoPrintingWizard::watchJob()
{
    if (!m_job)
        return;
    Q_EMIT jobProgress(m_job->bytesDone(), m_job->bytesTotal());
    // A receiver of the progress may have closed the wizard, which lets the job go.
    if (!m_job || m_job->running())
        return;
    m_jobWatch.stop();
    refreshBackButton();
    Q_EMIT jobEnded();
}

void PhotoPrintingWizard::refreshBackButton()
{
    if (jobRunning())
        button(QWizard::BackButton)->setEnabled(false);
}

void PhotoPrintingWizard::done(int result)
{
    if (jobRunning()) {
        // The job's thread stops and cancels on its own; nothing here waits for a print server.
        m_jobWatch.stop();
        m_job.reset();
    }
    if (result == QDialog::Accepted) {
        QSettings settings;
        settings.setValue(QStringLiteral("wizard/printer"), m_printer);
        settings.setValue(QStringLiteral("wizard/paper"), m_options.paper.name);
        settings.setValue(QStringLiteral("wizard/paperSize"), m_options.paper.size);
        settings.setValue(QStringLiteral("wizard/margins"), marginChoiceKeyword(m_options.margins));
        settings.setValue(QStringLiteral("wizard/customMargin"), m_options.customMarginPt);
        settings.setValue(QStringLiteral("wizard/landscape"), m_options.landscape);
        settings.setValue(QStringLiteral("wizard/layout"), m_options.layout.keyword);
        settings.setValue(QStringLiteral("wizard/cutGuides"), m_options.cutGuides);
        settings.setValue(QStringLiteral("wizard/captions"), captionChoiceKeyword(m_options.captions));
    }
    QWizard::done(result);
}

QByteArray askSaveLocationWithDialog(QWidget* parent, const QByteArray& suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Save the PDF"), QFile::decodeName(suggested),
                       QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf")); // "album" becomes "album.pdf"
    dialog.selectFile(QFile::decodeName(suggested));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QFile::encodeName(dialog.selectedFiles().constFirst());
}

} // namespace qm
