#pragma once
// "grid N": relayout and paint times of a full-screen grid of N items at the smallest cell size.

namespace qm {

int runGridBench(int items);

} // namespace qm
