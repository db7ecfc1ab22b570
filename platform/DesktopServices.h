#pragma once
// The system's own services for the window program, made once at start-up: the folder dialog, the
// shell, the version and registry, thread priority and the installed printers. Which system's they
// are is chosen by the build, so the program above them never asks.
#include <QByteArray>

#include <memory>

class QWidget;

namespace qm {

class FolderPicker;
class Printers;
class Shell;
class SystemInfo;
class ThreadPriority;

class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    virtual FolderPicker& folderPicker() = 0;
    virtual Shell& shell() = 0;
    virtual SystemInfo& systemInfo() = 0;
    virtual ThreadPriority& threadPriority() = 0;
    virtual Printers& printers() = 0;
    // The window the dialogs belong to; main thread.
    virtual void setOwner(QWidget* owner) = 0;
};

// programFolder: the folder of the running program, where its picture viewer lies.
std::unique_ptr<DesktopServices> makeDesktopServices(const QByteArray& programFolder);

} // namespace qm
