#pragma once
// Posting an event to another thread's object. Qt hands the event over under a lock inside its own
// library; ThreadSanitizer cannot see that lock when Qt is not built with it, and would report the
// receiver's first read of the event as a race with the sender's allocation. The sender announces
// the hand-over after it has built the event, and the receiver takes it before reading any event,
// which is the ordering Qt's queue already gives. Outside ThreadSanitizer builds both are nothing.
#include <QCoreApplication>
#include <QEvent>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
// In the runtime, not in its header.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace qm {

namespace detail {
inline char postedEventsQueue;
}

// Any thread: posts event (built by the caller) to receiver, which takes ownership.
inline void postAcrossThreads(QObject& receiver, QEvent* event)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(&detail::postedEventsQueue);
    // The queue itself is Qt's, grown and emptied under that lock on both threads: what this
    // thread does to it inside postEvent is left out of the checks, which still see everything
    // our code does with the event before and after.
    __tsan_ignore_thread_begin();
#endif
    QCoreApplication::postEvent(&receiver, event);
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_end();
#endif
}

// Receiver's thread: first thing in an event handler that takes events posted by postAcrossThreads.
inline void receivePostedEvents()
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(&detail::postedEventsQueue);
#endif
}

} // namespace qm
