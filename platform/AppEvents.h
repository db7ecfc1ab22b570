#pragma once
// Event numbers the program posts to its own windows.
#include <QEvent>

namespace qm {

// Posted by the thumbnail worker to ask the main window for a repaint of the grid. The number lies
// in Qt's user range, so it never collides with Qt's own events.
inline constexpr QEvent::Type CM_UPDATEVIEW = static_cast<QEvent::Type>(0x0C36);

} // namespace qm
