#include "wizard/PhotoPrintingWizard.h"

#include "platform/PathText.h"
#include "platform/PrinterService.h"
#include "wizard/WizardChoices.h"
#include "wizard/WizardDonePage.h"
#include "wizard/WizardLayoutPage.h"
#include "wizard/WizardPicturesPage.h"
#include "wizard/WizardPlacement.h"
#include "wizard/WizardPrinterPage.h"
#include "wizard/WizardPrintingPage.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QHideEvent>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>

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
    WizardChoices remembered = rememberedChoices(QLocale::system());
    m_options = std::move(remembered.options);
    m_printer = std::move(remembered.printer);
    m_customInInches = remembered.customInInches;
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
    placeOnScreen();
}

void PhotoPrintingWizard::placeOnScreen()
{
    // Most of the screen for the preview: three quarters of what the desktop leaves free, never
    // less than the wizard needs, never more than the screen. The last size and place win when
    // they still fit a screen.
    setMinimumSize(MinimumWidth, MinimumHeight);
    const QWidget* owner = parentWidget();
    const QRect available = (owner ? owner->screen() : screen())->availableGeometry();
    const QSize wanted = (available.size() * 3 / 4).expandedTo(minimumSize()).boundedTo(available.size());
    resize(wanted);
    move(available.center() - QPoint(wanted.width() / 2, wanted.height() / 2));
    restoreGeometry(QSettings().value(QStringLiteral("wizard/geometry")).toByteArray());
}

void PhotoPrintingWizard::showEvent(QShowEvent* event)
{
    // The pages and buttons are laid out by now, so the buttons' place is known.
    QWizard::showEvent(event);
    if (!event->spontaneous() && !m_keepClear.isEmpty())
        standClearOf(m_keepClear);
}

void PhotoPrintingWizard::standClearOf(const QRect& area)
{
    // The window manager frames the wizard only once it is on screen; the owner's frame stands in
    // for its own, so the placement counts the title bar too.
    const QWidget* owner = parentWidget();
    const QMargins frame = owner ? QMargins(owner->geometry().left() - owner->frameGeometry().left(),
                                            owner->geometry().top() - owner->frameGeometry().top(),
                                            owner->frameGeometry().right() - owner->geometry().right(),
                                            owner->frameGeometry().bottom() - owner->geometry().bottom())
                                 : QMargins();
    QRect buttons;
    for (const WizardButton which : {BackButton, NextButton, CommitButton, FinishButton, CancelButton})
        if (const QAbstractButton* b = button(which); b->isVisibleTo(this))
            buttons |= b->geometry();
    if (buttons.isEmpty())
        buttons = QRect(0, height() - 1, width(), 1);
    const QRect wanted(pos(), size().grownBy(frame));
    const QRect available = (owner ? owner->screen() : screen())->availableGeometry();
    const QRect placed = placeClearOf(
        WizardRoom{wanted, minimumSize().grownBy(frame), buttons.translated(frame.left(), frame.top()), available},
        area);
    resize(placed.size().shrunkBy(frame));
    move(placed.topLeft());
}

void PhotoPrintingWizard::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        QSettings().setValue(QStringLiteral("wizard/geometry"), saveGeometry());
    QWizard::hideEvent(event);
}

void PhotoPrintingWizard::rememberChoices() const
{
    qm::rememberChoices(WizardChoices{m_options, m_printer, m_customInInches});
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
    QWizard::done(result);
}

QByteArray askSaveLocationWithDialog(QWidget* parent, const QByteArray& suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Save the PDF"), pathText(suggested), QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf")); // "album" becomes "album.pdf"
    dialog.selectFile(pathText(suggested));
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // The dialog and its question to replace a file are gone: the keys go back to the wizard, where
    // Esc stops the writing that follows (a window manager need not hand focus back on its own).
    if (parent)
        parent->window()->activateWindow();
    if (!chosen)
        return {};
    return pathBytes(dialog.selectedFiles().constFirst());
}

} // namespace qm
