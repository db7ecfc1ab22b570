// "&Convert...": the PDF printer check and the download offer when there is none.
#include "app/TfrmMain.h"
#include "balloon/TBalloonControl.h"
#include "convert/AsciiUpper.h"
#include "convert/ConversionList.h"
#include "convert/DownloadAddress.h"
#include "convert/RunPrintingWizard.h"
#include "convert/WinInfo.h"
#include "platform/MessageBoxes.h"
#include "platform/Printers.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"

#include "platform/OffThread.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QTimer>

namespace qm {

namespace {

// How long "&Convert..." waits for the print server before it goes on with the built-in printer.
constexpr int PrinterListLimitMs = 3000;

// "PDF" anywhere in the name, ASCII letters compared without case.
bool isPdfPrinter(const QString& name) { return asciiUpper(name).contains(QLatin1String("PDF")); }

// The printers, asked anew on a thread of their own while the window goes on painting (user input
// waits); a print server that does not answer in time leaves the built-in printer.
QStringList installedPrintersWithin(Printers& printers, int limitMs)
{
    QStringList names{BuiltInPdfPrinter};
    QEventLoop wait;
    callOffGuiThread<QStringList>([&printers] { return printers.installedPrinterNames(); }, &wait,
                                  [&](QStringList answer) {
                                      names = std::move(answer);
                                      wait.quit();
                                  });
    QTimer::singleShot(limitMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    return names;
}

} // namespace

void TfrmMain::Button5Click()
{
    if (m_conversionList->count() == 0) {
        m_services.messages.showMessage(QStringLiteral("No image to convert to PDF. Please drag one or more images to "
                                                       "the down box while pressing the Ctrl key on your keyboard."));
        return;
    }
    int pdfPrinters = 0;
    for (const QString& name : installedPrintersWithin(m_services.printers, PrinterListLimitMs))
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
