#pragma once
// The size of the primary screen, as the window system reports it now.
#include <QSize>

namespace qm {

class ScreenMetrics {
public:
    virtual ~ScreenMetrics() = default;
    // In device pixels.
    virtual QSize primaryScreenSize() = 0;
};

} // namespace qm
