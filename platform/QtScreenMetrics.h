#pragma once
// Screen metrics from Qt's primary screen.
#include "platform/ScreenMetrics.h"

namespace qm {

class QtScreenMetrics : public ScreenMetrics {
public:
    QSize primaryScreenSize() override;
};

} // namespace qm
