// Quillmere: starts the application, shows the main window centred and runs the event loop.
#include "app/AppServices.h"
#include "app/ErrorBoundary.h"
#include "app/FrameCentring.h"
#include "app/PhotoPrintingDialog.h"
#include "app/QuillmereApplication.h"
#include "app/TfrmMain.h"
#include "platform/DesktopServices.h"
#include "platform/PathText.h"
#include "platform/PrinterService.h"
#include "platform/ProgramArguments.h"
#include "platform/QtMessageBoxes.h"
#include "platform/QtScreenMetrics.h"
#include "platform/SystemClock.h"

#include <QIcon>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    qm::QuillmereApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmere.Quillmere"));
    QIcon icon;
    for (const int size : {16, 32, 48, 128, 256})
        icon.addFile(QStringLiteral(":/resources/icons/quillmere-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    qm::QtMessageBoxes messages(qm::ApplicationTitle);
    app.setErrorReport(&messages);
    qm::QtScreenMetrics screen;
    qm::SystemClock clock;
    const std::unique_ptr<qm::DesktopServices> desktop =
        qm::makeDesktopServices(qm::pathBytes(QCoreApplication::applicationDirPath()));
    qm::FolderPicker& folderPicker = desktop->folderPicker();
    qm::ThreadPriority& threadPriority = desktop->threadPriority();
    qm::Shell& shell = desktop->shell();
    qm::PrinterService printerService(desktop->printers(),
                                      [&messages](std::exception_ptr error) { qm::reportError(messages, error); });

    int status = 0;
    {
        qm::AutomationRegistry automation;
        qm::TfrmMain frmMain(qm::AppServices{messages, folderPicker, screen, clock, shell, threadPriority,
                                             printerService, desktop->systemInfo(), automation});
        // The automation classes the conversion asks for.
        automation.registerClass(QStringLiteral("WIA.Vector"), [] { return std::make_shared<qm::AutomationVector>(); });
        automation.registerClass(QStringLiteral("WIA.CommonDialog"), [&] {
            return std::make_shared<qm::PhotoPrintingDialog>(
                qm::PhotoPrintingWizard::Services{
                    printerService, shell, threadPriority, qm::askSaveLocationWithDialog,
                    [&frmMain](const QList<QByteArray>& paths) { return frmMain.storedThumbnails(paths); }},
                &frmMain, [&frmMain] { return frmMain.openTipsArea(); });
        });
        desktop->setOwner(&frmMain);
        messages.setOwner(&frmMain);
        qm::centreOnScreenWithFrame(frmMain);
        frmMain.show();
        // What Qt left of the command line: a folder, or pictures.
        const std::vector<QByteArray> given = qm::applicationArguments(argc, argv);
        const std::vector<QByteArray> arguments(given.begin() + 1, given.end());
        qm::guarded(messages, [&] { frmMain.openFromArguments(arguments); })();
        status = app.exec();
    }
    app.setErrorReport(nullptr);
    // The printers' threads get a moment to end. One still waiting on a print server that does not
    // answer must not come back into what the program tears down: leave without tearing down.
    if (!printerService.shutDown(std::chrono::seconds(3))) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
