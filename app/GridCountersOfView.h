#pragma once
// Hands the grid's shared numbers to the thumbnail worker, so the grid knows nothing of the worker.
#include "grid/TrkView.h"
#include "thumbs/GridCounters.h"

namespace qm {

class GridCountersOfView : public GridCounters {
public:
    explicit GridCountersOfView(const TrkView& view) : m_view(view) {}
    int itemCount() const override { return m_view.itemCount(); }
    int firstVisible() const override { return m_view.firstVisible(); }
    int columnCount() const override { return m_view.columnCount(); }
    int visibleRows() const override { return m_view.visibleRows(); }

private:
    const TrkView& m_view;
};

} // namespace qm
