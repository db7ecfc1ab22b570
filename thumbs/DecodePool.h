#pragma once
// The threads that build the records a thumbnail run chooses, each with a builder (and so a codec)
// of its own, each at below-normal priority. The run hands a record to a free thread and goes on
// choosing; a record is with one thread at most.
#include "catalogue/TThumbData.h"
#include "platform/ThreadPriority.h"
#include "thumbs/DecodeSlots.h"
#include "thumbs/RecordBuilder.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qm {

class DecodePool {
public:
    // Called on the building thread once a record's build has returned.
    using Built = std::function<void(int position)>;

    // One thread per builder; the builders must outlive the pool. A build waiting for a slot when
    // stop is set is given up, its record left for a later run.
    DecodePool(const std::vector<RecordBuilder*>& builders, ThreadPriority& priority, DecodeSlots& slots,
               const std::atomic<bool>& stop, Built built);
    // Waits for the builds under way and ends the threads.
    ~DecodePool();

    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    // Waits until a thread is free; false when a build failed with an error its builder did not handle.
    bool waitForFreeThread();
    // Hands the record, with the size the run probed for it, to a free thread (waits for one).
    void build(int position, TThumbData& record, DecodeRank rank, ProbedSize size);
    // Whether a thread is building the record at this position now.
    bool isBuilding(int position);
    // Waits until no thread builds; false when a build failed.
    bool waitUntilIdle();

private:
    struct Task {
        int position = -1; // -1: the thread is free
        TThumbData* record = nullptr;
        DecodeRank rank = DecodeRank::FolderOther;
        ProbedSize size;
    };
    void work(size_t index);

    RecordBuilder* builderOf(size_t index) const { return m_builders[index]; }
    bool anyFree() const;

    std::vector<RecordBuilder*> m_builders;
    ThreadPriority& m_priority;
    DecodeSlots& m_slots;
    const std::atomic<bool>& m_stop;
    Built m_built;
    // Guards the fields below.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Task> m_tasks; // one per thread
    bool m_closing = false;
    bool m_failed = false;
    std::vector<std::thread> m_threads;
};

} // namespace qm
