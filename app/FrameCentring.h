#pragma once
// Centres a top-level window on the primary screen with its frame. The window manager tells the
// frame's size only once the window is mapped, so the window is centred before it is shown and again
// when its frame first becomes known.
class QWidget;

namespace qm {

void centreOnScreenWithFrame(QWidget& window);

} // namespace qm
