#pragma once
// An ordered list of 64-bit integers (catalogue indices) whose length another thread may read.
// Only the length is shared: the entries themselves are read and written on the main thread alone.
#include <QtGlobal>

#include <atomic>
#include <vector>

namespace qm {

class TIntList {
public:
    TIntList() = default;
    explicit TIntList(std::vector<qint64> values) { assign(std::move(values)); }

    // Appends and returns the new entry's position.
    int add(qint64 value);
    void insert(int position, qint64 value);
    void removeAt(int position);
    void clear();
    // Throws std::out_of_range("List index Error") for a position outside the list.
    qint64 at(int position) const;
    int indexOf(qint64 value) const;
    bool contains(qint64 value) const { return indexOf(value) >= 0; }
    // Safe from any thread (relaxed: a stale length only steers the worker's next choice).
    int count() const { return m_count.load(std::memory_order_relaxed); }
    bool isEmpty() const { return count() == 0; }
    const std::vector<qint64>& values() const { return m_values; }
    void assign(std::vector<qint64> values);

private:
    void publishCount() { m_count.store(static_cast<int>(m_values.size()), std::memory_order_relaxed); }

    std::vector<qint64> m_values;
    std::atomic<int> m_count{0};
};

} // namespace qm
