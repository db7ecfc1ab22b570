/*
 * Bundles the Linux implementations into one DesktopServices. Each service is a member built with
 * the object and handed out by reference, so no reference may be used after the object is
 * destroyed.
 */
#include "platform/DesktopServices.h"

#include "platform/linux/CupsPrinters.h"
#include "platform/linux/LinuxShell.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "platform/linux/NiceThreadPriority.h"
#include "platform/linux/QtFolderPicker.h"

namespace qm {

namespace {

class LinuxDesktopServices : public DesktopServices {
public:
    // The shell starts the viewer executable named quillmere-viewer inside programFolder.
    explicit LinuxDesktopServices(const QByteArray& programFolder) : m_shell(programFolder + "/quillmere-viewer") {}
    FolderPicker& folderPicker() override { return m_folderPicker; }
    Shell& shell() override { return m_shell; }
    SystemInfo& systemInfo() override { return m_systemInfo; }
    ThreadPriority& threadPriority() override { return m_threadPriority; }
    Printers& printers() override { return m_printers; }
    // Only the folder picker takes an owner window.
    void setOwner(QWidget* owner) override { m_folderPicker.setOwner(owner); }

private:
    QtFolderPicker m_folderPicker;
    LinuxShell m_shell;
    LinuxSystemInfo m_systemInfo;
    NiceThreadPriority m_threadPriority;
    CupsPrinters m_printers;
};

} // namespace

std::unique_ptr<DesktopServices> makeDesktopServices(const QByteArray& programFolder)
{
    return std::make_unique<LinuxDesktopServices>(programFolder);
}

} // namespace qm
