#pragma once
// The printers, and every thread that may wait on a print server, owned in one place that outlives
// the window and the wizard. Questions (listings, papers, job states) run one after another on one
// thread of the service; print jobs run on threads the service starts and joins. Answers reach the
// GUI thread as events posted to the service, which hands each to its receiver unless the receiver
// has gone. When a question throws, its receiver is told what went wrong first, so nobody waits
// for an answer that never comes, and the error report shows it after. Nothing here waits on the
// GUI thread except shutDown.
#include "platform/Printers.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace qm {

class PrinterService : public QObject {
public:
    // GUI thread; shows the error of a question that threw.
    using ErrorReport = std::function<void(std::exception_ptr)>;
    // What a question is about: a receiver's new question of a kind replaces its own question of
    // that kind still waiting, so a server that does not answer collects at most one question of
    // each kind from each receiver. Another receiver's question is never replaced.
    enum class Question { Printers, Papers, JobState };

    PrinterService(Printers& printers, ErrorReport report);
    // Waits for every thread without a limit; call shutDown with one first.
    ~PrinterService() override;
    PrinterService(const PrinterService&) = delete;
    PrinterService& operator=(const PrinterService&) = delete;

    // For the print jobs' threads, which call it directly.
    Printers& printers() { return m_printers; }

    // GUI thread. Runs call on the service's thread; answer runs on the GUI thread if receiver still
    // exists then. When call throws, failed runs instead with the error's text, and then the error
    // goes to the report: the receiver has settled before a box can run an event loop of its own.
    template <class T>
    void ask(Question kind, std::function<T(Printers&)> call, QObject* receiver, std::function<void(T)> answer,
             std::function<void(const QString& error)> failed = {})
    {
        enqueue(kind, receiver,
                [call = std::move(call), receiver = QPointer<QObject>(receiver), answer = std::move(answer),
                 failed = std::move(failed)](Printers& printers) -> Delivery {
                    auto result = std::make_shared<T>();
                    try {
                        *result = call(printers);
                    } catch (...) {
                        const std::exception_ptr error = std::current_exception();
                        return Delivery{error, [receiver, failed, text = errorText(error)] {
                                            if (receiver && failed)
                                                failed(text);
                                        }};
                    }
                    return Delivery{nullptr, [receiver, answer, result] {
                                        if (receiver)
                                            answer(std::move(*result));
                                    }};
                });
    }

    // GUI thread. Runs work on a thread of its own, which the service joins once it has ended.
    void startJob(std::function<void()> work);

    // GUI thread. Drops the questions still waiting, then waits up to limit for the threads to end.
    // False when one is still inside a call (a server that does not answer): the caller must then
    // leave without destroying what that thread may still use.
    bool shutDown(std::chrono::milliseconds limit);

protected:
    bool event(QEvent* event) override;

private:
    struct Delivery {
        std::exception_ptr error;
        std::function<void()> deliver; // GUI thread
    };
    using Task = std::function<Delivery(Printers&)>;
    struct Queued {
        Question kind;
        // Compared only, never followed: a receiver gone meanwhile loses nothing if a new object at
        // its address replaces its question.
        const QObject* receiver;
        Task task;
    };
    struct JobThread {
        std::thread thread;
        bool ended = false; // guarded by m_mutex
    };

    // The text of a question's error, as the receiver shows it.
    static QString errorText(std::exception_ptr error);
    void enqueue(Question kind, const QObject* receiver, Task task);
    void answerQuestions();
    void joinEndedJobs();

    Printers& m_printers;
    ErrorReport m_report;
    // Guards everything below; m_changed tells of new questions, ended threads and the closing.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Queued> m_questions;
    bool m_closing = false;
    bool m_askerEnded = true;
    std::thread m_asker; // started with the first question
    std::list<JobThread> m_jobs;
};

} // namespace qm
