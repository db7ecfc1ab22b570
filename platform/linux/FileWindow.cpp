#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace qm {

namespace {

// How much one window maps: a photo's data at once, yet never a long trailer the scan stops short
// of (a motion photo's video).
constexpr size_t WindowBytes = size_t{8} << 20;

// The windows this thread has mapped, the newest first. Read by the bus error handler, which runs
// on the thread whose read faulted.
thread_local FileWindow* t_windows = nullptr;

struct sigaction g_previous = {}; // written once, before the handler is installed

size_t pageSize()
{
    static const size_t size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

} // namespace

// A read of a mapped page wholly past the end of a file that shrank raises SIGBUS. When the page
// is in one of this thread's windows, a page of zeros takes its place, the window is marked cut
// short, and the read goes on; any other bus error goes to whoever handled it before.
struct FileWindowFaults {
    static void handle(int signal, siginfo_t* info, void* context)
    {
        const auto* at = static_cast<const char*>(info->si_addr);
        for (FileWindow* window = t_windows; window; window = window->m_outer) {
            if (at < window->m_mapped || at >= window->m_mapped + window->m_length)
                continue;
            const auto page = reinterpret_cast<uintptr_t>(at) & ~(uintptr_t{pageSize()} - 1);
            const int saved = errno;
            void* zeros = ::mmap(reinterpret_cast<void*>(page), pageSize(), PROT_READ,
                                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            errno = saved;
            if (zeros == MAP_FAILED)
                break;
            window->m_cut.store(true, std::memory_order_relaxed);
            return;
        }
        if (g_previous.sa_flags & SA_SIGINFO) {
            g_previous.sa_sigaction(signal, info, context);
        } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
            g_previous.sa_handler(signal);
        } else {
            // The read is made again on return and ends the program as it would have.
            struct sigaction fallback = {};
            fallback.sa_handler = SIG_DFL;
            ::sigaction(SIGBUS, &fallback, nullptr);
        }
    }

    static void install()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            struct sigaction action = {};
            action.sa_sigaction = &FileWindowFaults::handle;
            action.sa_flags = SA_SIGINFO;
            sigemptyset(&action.sa_mask);
            ::sigaction(SIGBUS, &action, &g_previous);
        });
    }
};

FileWindow::FileWindow(const RegularFile& file) : m_file(file)
{
    FileWindowFaults::install();
    m_outer = t_windows;
    t_windows = this;
}

FileWindow::~FileWindow()
{
    unmap();
    FileWindow** link = &t_windows;
    while (*link != this)
        link = &(*link)->m_outer;
    *link = m_outer;
}

void FileWindow::unmap()
{
    if (!m_mapped)
        return;
    char* mapped = m_mapped;
    const size_t length = m_length;
    m_mapped = nullptr;
    m_length = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    ::munmap(mapped, length);
}

std::span<const char> FileWindow::bytesFrom(qint64 offset)
{
    unmap();
    if (offset < 0 || offset >= m_file.size())
        return {};
    // Mappings start at a page; the window holds whole pages up to the file's end.
    const qint64 start = offset & ~static_cast<qint64>(pageSize() - 1);
    const auto length = static_cast<size_t>(std::min<qint64>(static_cast<qint64>(WindowBytes), m_file.size() - start));
    // Populated at once: one call maps every page already read into memory, where a fault for
    // each few pages would cost more than the scan itself.
    void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, m_file.m_fd, start);
    if (mapped == MAP_FAILED)
        throw FileReadError(FileReadError::Kind::ReadFailed, "Cannot map file", errno);
    m_length = length;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    m_mapped = static_cast<char*>(mapped);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const auto skipped = static_cast<size_t>(offset - start);
    return {m_mapped + skipped, length - skipped};
}

bool FileWindow::cutShort() const { return m_cut.load(std::memory_order_relaxed); }

} // namespace qm
