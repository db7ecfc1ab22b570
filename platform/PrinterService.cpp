/*
 * Carries printer questions and print jobs off the GUI thread and brings their results back to it.
 * enqueue queues a question under m_mutex and starts the single asker thread. answerQuestions runs
 * each task and posts an AnswerEvent, which event() delivers to the receiver before reporting any
 * error. Job threads mark themselves ended under the lock and post a JobEndedEvent so the GUI
 * thread joins them. shutDown and the destructor set m_closing, drop waiting questions and wake
 * every waiter through m_changed.
 */
#include "platform/PrinterService.h"

#include "platform/PostedEvents.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace qm {

namespace {

// An answer on its way to the GUI thread.
class AnswerEvent : public QEvent {
public:
    // Registered once for the program, so this kind cannot clash with any other registered event
    // type.
    static inline const QEvent::Type Kind = QEvent::Type(QEvent::registerEventType());
    AnswerEvent(std::exception_ptr error, std::function<void()> deliver)
        : QEvent(Kind), error(std::move(error)), deliver(std::move(deliver))
    {
    }
    std::exception_ptr error;
    std::function<void()> deliver;
};

// A job thread's end, so the GUI thread joins it.
class JobEndedEvent : public QEvent {
public:
    static inline const QEvent::Type Kind = QEvent::Type(QEvent::registerEventType());
    JobEndedEvent() : QEvent(Kind) {}
};

} // namespace

PrinterService::PrinterService(Printers& printers, ErrorReport report)
    : m_printers(printers), m_report(std::move(report))
{
}

// Joins without a limit, so a thread still stuck in a server call blocks here; m_closing is set
// first so the asker leaves its wait.
PrinterService::~PrinterService()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_questions.clear();
    }
    m_changed.notify_all();
    if (m_asker.joinable())
        m_asker.join();
    for (JobThread& job : m_jobs)
        job.thread.join();
}

QString PrinterService::errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// A later question of the same kind from the same receiver replaces the waiting task in place and
// keeps its place in the queue. For example, two Papers questions from one wizard leave one entry,
// which runs the second call.
void PrinterService::enqueue(Question kind, const QObject* receiver, Task task)
{
    {
        std::lock_guard lock(m_mutex);
        // After closing nothing is queued, and the asker, once ended, is never started again.
        if (m_closing)
            return;
        const auto same = std::find_if(m_questions.begin(), m_questions.end(), [kind, receiver](const Queued& queued) {
            return queued.kind == kind && queued.receiver == receiver;
        });
        if (same != m_questions.end())
            same->task = std::move(task);
        else
            m_questions.push_back(Queued{kind, receiver, std::move(task)});
        // Started on the first question; m_askerEnded turns false first so that shutDown waits for
        // it.
        if (!m_asker.joinable()) {
            m_askerEnded = false;
            m_asker = std::thread([this] { answerQuestions(); });
        }
    }
    m_changed.notify_all();
}

void PrinterService::answerQuestions()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_closing || !m_questions.empty(); });
        if (m_closing)
            break;
        // The task is taken and the lock released before it runs, so enqueue can add or replace
        // questions while a server is slow to answer.
        Task task = std::move(m_questions.front().task);
        m_questions.pop_front();
        lock.unlock();
        Delivery delivery = task(m_printers);
        task = nullptr; // the receiver's guard goes here, on this thread, like the answer's copy
        postAcrossThreads(*this, new AnswerEvent(std::move(delivery.error), std::move(delivery.deliver)));
        lock.lock();
    }
    // shutDown's wait reads this flag, because the thread itself is joined only after that wait.
    m_askerEnded = true;
    lock.unlock();
    m_changed.notify_all();
}

void PrinterService::startJob(std::function<void()> work)
{
    joinEndedJobs();
    std::lock_guard lock(m_mutex);
    JobThread& job = m_jobs.emplace_back();
    // Capturing &job is sound because std::list keeps an element's address while other jobs are
    // added or spliced away.
    job.thread = std::thread([this, &job, work = std::move(work)] {
        work();
        {
            std::lock_guard lock(m_mutex);
            job.ended = true;
        }
        m_changed.notify_all();
        postAcrossThreads(*this, new JobEndedEvent);
    });
}

// Ended jobs are spliced out under the lock and joined after it is released, so no other thread
// waits for the mutex during a join.
void PrinterService::joinEndedJobs()
{
    std::list<JobThread> ended;
    {
        std::lock_guard lock(m_mutex);
        for (auto job = m_jobs.begin(); job != m_jobs.end();) {
            // next is taken before the splice, which moves job into the other list.
            const auto next = std::next(job);
            if (job->ended)
                ended.splice(ended.end(), m_jobs, job);
            job = next;
        }
    }
    // Each has returned from its work; joining it only collects the thread.
    for (JobThread& job : ended)
        job.thread.join();
}

// With no question ever asked, m_askerEnded is still true, so only the jobs are waited for. On
// timeout nothing is joined and the threads keep running.
bool PrinterService::shutDown(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    m_closing = true;
    m_questions.clear();
    m_changed.notify_all();
    const bool ended = m_changed.wait_for(lock, limit, [this] {
        return m_askerEnded &&
               std::all_of(m_jobs.begin(), m_jobs.end(), [](const JobThread& job) { return job.ended; });
    });
    lock.unlock();
    if (ended) {
        if (m_asker.joinable())
            m_asker.join();
        joinEndedJobs();
    }
    return ended;
}

bool PrinterService::event(QEvent* event)
{
    // Before the event is read, matching the release in postAcrossThreads.
    receivePostedEvents();
    if (event->type() == AnswerEvent::Kind) {
        // The receiver first: a box runs an event loop of its own, in which a receiver still waiting
        // would see its time limit pass and go on as if the server had not answered.
        auto* answer = static_cast<AnswerEvent*>(event);
        if (answer->deliver)
            answer->deliver();
        if (answer->error && m_report)
            m_report(answer->error);
        return true;
    }
    if (event->type() == JobEndedEvent::Kind) {
        joinEndedJobs();
        return true;
    }
    return QObject::event(event);
}

} // namespace qm
