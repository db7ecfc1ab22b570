#pragma once
// The grid's four shared numbers, set by the test from any thread.
#include "thumbs/GridCounters.h"

#include <atomic>

namespace qm {

class FakeGrid : public GridCounters {
public:
    int itemCount() const override { return count.load(std::memory_order_relaxed); }
    int firstVisible() const override { return first.load(std::memory_order_relaxed); }
    int columnCount() const override { return columns.load(std::memory_order_relaxed); }
    int visibleRows() const override { return rows.load(std::memory_order_relaxed); }

    std::atomic<int> count{0};
    std::atomic<int> first{0};
    std::atomic<int> columns{4};
    std::atomic<int> rows{3};
};

} // namespace qm
