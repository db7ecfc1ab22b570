/*
 * Finds the system window of a widget's top-level window, or null when there is none.
 */
#include "platform/windows/OwnerWindow.h"

#include <QGuiApplication>
#include <QWidget>

namespace qm {

HWND ownerWindow(QWidget* owner)
{
    if (!owner || QGuiApplication::platformName() != QLatin1String("windows"))
        return nullptr;
    return reinterpret_cast<HWND>(owner->window()->winId());
}

} // namespace qm
