#include "photoprint/CutGuides.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

struct Span {
    double from, to;
};

// The values, sorted, each once (values closer than a hundredth of a point are one).
std::vector<double> distinct(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end(), [](double a, double b) { return std::abs(a - b) < 0.01; }),
                 values.end());
    return values;
}

// Along one line from 0 to length, the stretches next to the blocked spans (the frames the line
// runs past or along): at most the guide's length from each, never inside one.
std::vector<Span> freeNearBlocked(std::vector<Span> blocked, double length)
{
    std::sort(blocked.begin(), blocked.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<Span> merged;
    for (const Span& span : blocked) {
        if (!merged.empty() && span.from <= merged.back().to)
            merged.back().to = std::max(merged.back().to, span.to);
        else
            merged.push_back(span);
    }
    std::vector<Span> free;
    const auto add = [&free](double from, double to) {
        if (to - from > 0.01)
            free.push_back(Span{from, to});
    };
    for (size_t i = 0; i <= merged.size(); ++i) {
        const double from = i == 0 ? 0.0 : merged[i - 1].to;
        const double to = i == merged.size() ? length : merged[i].from;
        if (to <= from)
            continue;
        const bool after = i > 0, before = i < merged.size();
        if (after && before && to - from <= 2 * CutGuideLengthPt) {
            add(from, to); // a gap between frames: the whole of it
            continue;
        }
        if (after)
            add(from, std::min(to, from + CutGuideLengthPt));
        if (before)
            add(std::max(from, to - CutGuideLengthPt), to);
    }
    return free;
}

} // namespace

std::vector<QLineF> cutGuides(const std::vector<QRectF>& frames, QSizeF sheet)
{
    if (frames.size() < 2)
        return {};
    std::vector<double> xs, ys;
    for (const QRectF& frame : frames) {
        xs.push_back(frame.left());
        xs.push_back(frame.right());
        ys.push_back(frame.top()); // the lower edge: PDF coordinates
        ys.push_back(frame.bottom());
    }
    constexpr double c = CutGuideClearancePt;
    std::vector<QLineF> lines;
    for (const double x : distinct(xs)) {
        std::vector<Span> blocked;
        for (const QRectF& frame : frames)
            if (x >= frame.left() - c && x <= frame.right() + c)
                blocked.push_back(Span{frame.top() - c, frame.bottom() + c});
        for (const Span& span : freeNearBlocked(blocked, sheet.height()))
            lines.emplace_back(x, span.from, x, span.to);
    }
    for (const double y : distinct(ys)) {
        std::vector<Span> blocked;
        for (const QRectF& frame : frames)
            if (y >= frame.top() - c && y <= frame.bottom() + c)
                blocked.push_back(Span{frame.left() - c, frame.right() + c});
        for (const Span& span : freeNearBlocked(blocked, sheet.width()))
            lines.emplace_back(span.from, y, span.to, y);
    }
    return lines;
}

} // namespace qm
