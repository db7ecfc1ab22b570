#pragma once
// The platform services the main window works with, passed in so tests can use fakes.

namespace qm {

class Clock;
class FolderPicker;
class MessageBoxes;
class ScreenMetrics;
class Shell;
class ThreadPriority;

struct AppServices {
    MessageBoxes& messages;
    FolderPicker& folderPicker;
    ScreenMetrics& screen;
    Clock& clock;
    Shell& shell;
    ThreadPriority& threadPriority;
};

} // namespace qm
