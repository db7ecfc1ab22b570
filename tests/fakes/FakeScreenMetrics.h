/*
 * Reports the primary screen size the test sets, by default 1920 x 1080.
 */
#pragma once
#include "platform/ScreenMetrics.h"

namespace qm {

class FakeScreenMetrics : public ScreenMetrics {
public:
    QSize primaryScreenSize() override { return size; }
    QSize size{1920, 1080};
};

} // namespace qm
