/*
 * The primary screen's size in device pixels; empty without a screen.
 */
#include "platform/QtScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace qm {

QSize QtScreenMetrics::primaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // For example, 1280x800 at ratio 2 gives 2560x1600.
    return screen->size() * screen->devicePixelRatio();
}

} // namespace qm
