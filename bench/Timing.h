#pragma once
// Wall times of pieces of work: one run, or the median of repeated runs.
#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace qm {

// The wall time of one run.
template <class Work>
double timeMs(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <class Work>
double medianMs(int runs, Work work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(timeMs(work));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The medians of two pieces of work run in turn, so that whatever else the machine does meanwhile
// weighs on both alike.
template <class First, class Second>
std::pair<double, double> alternatingMediansMs(int runs, First first, Second second)
{
    std::vector<double> firstTimes;
    std::vector<double> secondTimes;
    for (int run = 0; run < runs; ++run) {
        firstTimes.push_back(timeMs(first));
        secondTimes.push_back(timeMs(second));
    }
    std::sort(firstTimes.begin(), firstTimes.end());
    std::sort(secondTimes.begin(), secondTimes.end());
    return {firstTimes[firstTimes.size() / 2], secondTimes[secondTimes.size() / 2]};
}

} // namespace qm
