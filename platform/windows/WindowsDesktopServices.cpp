/*
 * Builds the Windows set of desktop services: one object owning a folder picker, a shell, system
 * information, thread priority and printers, each handed out by reference for as long as the
 * object lives. setOwner reaches only the folder picker, the one service here given an owner
 * window.
 */
#include "platform/DesktopServices.h"

#include "platform/windows/WindowsFolderPicker.h"
#include "platform/windows/WindowsPrinters.h"
#include "platform/windows/WindowsShell.h"
#include "platform/windows/WindowsSystemInfo.h"
#include "platform/windows/WindowsThreadPriority.h"

namespace qm {

namespace {

class WindowsDesktopServices : public DesktopServices {
public:
    // The shell is given the viewer program inside programFolder, joined with '/'.
    explicit WindowsDesktopServices(const QByteArray& programFolder) : m_shell(programFolder + "/quillmere-viewer.exe")
    {
    }
    FolderPicker& folderPicker() override { return m_folderPicker; }
    Shell& shell() override { return m_shell; }
    SystemInfo& systemInfo() override { return m_systemInfo; }
    ThreadPriority& threadPriority() override { return m_threadPriority; }
    Printers& printers() override { return m_printers; }
    void setOwner(QWidget* owner) override { m_folderPicker.setOwner(owner); }

private:
    WindowsFolderPicker m_folderPicker;
    WindowsShell m_shell;
    WindowsSystemInfo m_systemInfo;
    WindowsThreadPriority m_threadPriority;
    WindowsPrinters m_printers;
};

} // namespace

// The caller owns the object, and the references its services hand out go with it.
std::unique_ptr<DesktopServices> makeDesktopServices(const QByteArray& programFolder)
{
    return std::make_unique<WindowsDesktopServices>(programFolder);
}

} // namespace qm
