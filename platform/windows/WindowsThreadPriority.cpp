/*
 * Lowers the calling thread alone one step, to below normal priority.
 */
#include "platform/windows/WindowsThreadPriority.h"

#include <windows.h>

namespace qm {

void WindowsThreadPriority::lowerCurrentThread()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

} // namespace qm
