#include "platform/linux/NiceThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qm {

void NiceThreadPriority::lowerCurrentThread()
{
    // On Linux a thread id names one thread here, so only the caller's nice value changes.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);
}

} // namespace qm
