#pragma once
// The four numbers of the grid that the thumbnail worker reads from its own thread.

namespace qm {

class GridCounters {
public:
    virtual ~GridCounters() = default;
    // Each is one whole value read with relaxed ordering; a stale value only changes which record the
    // worker builds next or whether it asks for one repaint.
    virtual int itemCount() const = 0;
    virtual int firstVisible() const = 0;
    virtual int columnCount() const = 0;
    virtual int visibleRows() const = 0;
};

} // namespace qm
