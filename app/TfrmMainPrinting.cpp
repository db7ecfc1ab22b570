// "&Convert...": the PDF printer check and the download offer when there is none.
#include "app/ErrorBoundary.h"
#include "app/TfrmMain.h"
#include "balloon/TBalloon.h"
#include "balloon/TBalloonControl.h"
#include "convert/AsciiUpper.h"
#include "convert/ConversionList.h"
#include "convert/DownloadAddress.h"
#include "convert/RunPrintingWizard.h"
#include "convert/WinInfo.h"
#include "platform/MessageBoxes.h"
#include "platform/PrinterService.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHash>
#include <QTimer>

namespace qm {

namespace {

// How long "&Convert..." waits for the print server's list before it goes on without it.
constexpr int PrinterListLimitMs = 3000;

// "PDF" anywhere in the name, ASCII letters compared without case.
bool isPdfPrinter(const QString& name) { return asciiUpper(name).contains(QLatin1String("PDF")); }

} // namespace

void TfrmMain::Button5Click()
{
    if (m_conversionList->count() == 0) {
        m_services.messages.showMessage(QStringLiteral("No image to convert to PDF. Please drag one or more images to "
                                                       "the down box while pressing the Ctrl key on your keyboard."));
        return;
    }
    // The built-in printer is a PDF printer and is always there: nothing to ask a server.
    if (m_services.printers.printers().builtInPdfPrinter()) {
        convertWithPrinters({BuiltInPdfPrinter});
        return;
    }
    if (m_printerQuestion.asking)
        return; // the answer to the last click is on its way
    // The printers, asked anew on the printer service's thread while the window goes on; a print
    // server that does not answer in time counts as one without printers.
    m_printerQuestion.asking = true;
    const int generation = ++m_printerQuestion.generation;
    // Whichever comes first of the answer, the error (its box shown just after) and the time limit.
    const auto settled = [this, generation] {
        const bool first = generation == m_printerQuestion.generation;
        if (first) {
            ++m_printerQuestion.generation;
            m_printerQuestion.asking = false;
        }
        return first;
    };
    m_services.printers.ask<QStringList>(
        PrinterService::Question::Printers, [](Printers& printers) { return printers.installedPrinterNames(); }, this,
        [this, settled](const QStringList& names) {
            if (settled())
                guarded(m_services.messages, [this, names] { convertWithPrinters(names); })();
        },
        // The error's box follows: a listing that failed is no answer, so no download offer.
        [settled](const QString&) { settled(); });
    QTimer::singleShot(PrinterListLimitMs, this, [this, settled] {
        if (settled())
            guarded(m_services.messages, [this] { convertWithPrinters({}); })();
    });
}

void TfrmMain::convertWithPrinters(const QStringList& printers)
{
    int pdfPrinters = 0;
    for (const QString& name : printers)
        pdfPrinters += isPdfPrinter(name) ? 1 : 0;
    if (pdfPrinters > 0) {
        // The tip tells what to choose in the photo printing wizard, which opens next.
        BalloonControl1->Title = QStringLiteral("Quillmere");
        BalloonControl1->ShowTip();
        const QList<QByteArray> paths = m_conversionList->paths();
        RunPrintingWizard(&paths, m_services.automation);
        return;
    }
    if (!m_services.messages.askWarning(QStringLiteral("You don't have a PDF printer. To proceed, you need a PDF "
                                                       "printer. Do you want to download our recommended PDF Printer "
                                                       "now?")))
        return;
    m_services.shell.execute(this, QStringLiteral("open"), DownloadAddress().toUtf8(), QByteArray(), QByteArray(),
                             SW_SHOW);
}

QString TfrmMain::DownloadAddress()
{
    const BasicVersion version = m_services.systemInfo.basicVersion();
    bool isServer = false;
    QString product, suites, servicePack;
    GetWindowsEdition(m_services.systemInfo, isServer, product, suites, servicePack);
    return downloadAddressFor(downloadRecommendation(version, isServer), downloadSettings());
}

std::vector<QByteArray> TfrmMain::storedThumbnails(const QList<QByteArray>& paths) const
{
    std::vector<QByteArray> stored(static_cast<size_t>(paths.size()));
    QHash<QByteArray, const TThumbData*> byName;
    for (const std::unique_ptr<TThumbData>& record : ThumbList)
        byName.insert(record->FileName, record.get());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QByteArray& path = paths[i];
        if (!path.startsWith(Folder) || path.indexOf('/', Folder.size()) >= 0)
            continue;
        const TThumbData* record = byName.value(path.mid(Folder.size()));
        // HasThumb with acquire: the worker may still be publishing other records meanwhile.
        if (record && record->HasThumb.load(std::memory_order_acquire) && record->ThumbStream)
            stored[static_cast<size_t>(i)] = *record->ThumbStream;
    }
    return stored;
}

QRect TfrmMain::openTipsArea() const
{
    QRect area;
    for (const TBalloon* tip : BalloonControl1->openTips())
        area |= tip->frameGeometry();
    return area;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // A dialog of the window still at work (the photo printing wizard writing, say) is told to stop
    // and closes once it has.
    for (QDialog* dialog : findChildren<QDialog*>())
        if (dialog->isVisible())
            dialog->reject();
    QWidget::closeEvent(event);
}

} // namespace qm
