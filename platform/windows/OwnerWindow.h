#pragma once
// The system window of a widget, for the Windows calls that take an owner.
#include <windows.h>

class QWidget;

namespace qm {

// The window of owner's top-level widget; none without an owner, and none under a Qt platform
// other than Windows' own (off-screen, as in tests), whose window ids are no system windows.
HWND ownerWindow(QWidget* owner);

} // namespace qm
