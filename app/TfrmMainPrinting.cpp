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

namespace qm {

namespace {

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
    int pdfPrinters = 0;
    for (const QString& name : m_services.printers.installedPrinterNames())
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

void TfrmMain::Button6Click()
{
    m_services.shell.execute(this, QStringLiteral("open"), HelpAddress, QByteArray(), QByteArray(), SW_SHOW);
}

QString TfrmMain::DownloadAddress()
{
    const BasicVersion version = m_services.systemInfo.basicVersion();
    bool isServer = false;
    QString product, suites, servicePack;
    GetWindowsEdition(m_services.systemInfo, isServer, product, suites, servicePack);
    return downloadAddressFor(downloadRecommendation(version, isServer), downloadSettings());
}

} // namespace qm
