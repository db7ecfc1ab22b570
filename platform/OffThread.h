#pragma once
// Runs a call that may wait on a server (a print server that does not answer, say) on a thread of
// its own and hands the answer to the GUI thread. The thread is never waited for: a server that
// never answers costs a sleeping thread, never the window. No answer arrives once the receiver
// has gone away.
#include <QCoreApplication>
#include <QPointer>

#include <functional>
#include <thread>

namespace qm {

template <class T>
void callOffGuiThread(std::function<T()> call, QObject* receiver, std::function<void(T)> answer)
{
    std::thread([call = std::move(call), receiver = QPointer<QObject>(receiver), answer = std::move(answer)]() mutable {
        T result = call();
        // Run on the GUI thread, where the receiver lives and is checked.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [receiver = std::move(receiver), answer = std::move(answer), result = std::move(result)]() mutable {
                if (receiver)
                    answer(std::move(result));
            },
            Qt::QueuedConnection);
    }).detach();
}

} // namespace qm
