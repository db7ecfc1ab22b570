#pragma once
// The platform services the main window works with, passed in so tests can use fakes.

namespace qm {

class AutomationRegistry;
class Clock;
class FolderPicker;
class MessageBoxes;
class PrinterService;
class ScreenMetrics;
class Shell;
class SystemInfo;
class ThreadPriority;

struct AppServices {
    MessageBoxes& messages;
    FolderPicker& folderPicker;
    ScreenMetrics& screen;
    Clock& clock;
    Shell& shell;
    ThreadPriority& threadPriority;
    PrinterService& printers;
    SystemInfo& systemInfo;
    AutomationRegistry& automation;
};

} // namespace qm
