#include "wizard/WizardPlacement.h"

#include <limits>
#include <optional>
#include <vector>

namespace qm {

namespace {

// Room left between the wizard and what it keeps in sight.
constexpr int Gap = 8;

// The rectangle moved by the least that puts it inside area (its top-left corner first when it is
// larger).
QRect movedInto(QRect rect, const QRect& area)
{
    rect.moveRight(std::min(rect.right(), area.right()));
    rect.moveBottom(std::min(rect.bottom(), area.bottom()));
    rect.moveLeft(std::max(rect.left(), area.left()));
    rect.moveTop(std::max(rect.top(), area.top()));
    return rect;
}

qint64 distance(const QRect& a, const QRect& b) { return (a.center() - b.center()).manhattanLength(); }

} // namespace

QRect placeClearOf(const WizardRoom& room, const QRect& keepClear)
{
    const QRect& wanted = room.wanted;
    if (keepClear.isEmpty() || !wanted.intersects(keepClear))
        return wanted;
    const QRect& a = room.available;
    // Whole wizard clear: in the free band on each side of keepClear, as large as the band allows.
    const QRect bands[] = {
        QRect(QPoint(a.left(), a.top()), QPoint(keepClear.left() - Gap - 1, a.bottom())),
        QRect(QPoint(keepClear.right() + Gap + 1, a.top()), QPoint(a.right(), a.bottom())),
        QRect(QPoint(a.left(), a.top()), QPoint(a.right(), keepClear.top() - Gap - 1)),
        QRect(QPoint(a.left(), keepClear.bottom() + Gap + 1), QPoint(a.right(), a.bottom())),
    };
    std::optional<QRect> best;
    for (const QRect& band : bands) {
        const QSize size = wanted.size().boundedTo(band.size());
        if (size.width() < room.minimum.width() || size.height() < room.minimum.height())
            continue;
        QRect candidate(QPoint(), size);
        candidate.moveCenter(wanted.center());
        candidate = movedInto(candidate, band);
        const qint64 area = qint64(size.width()) * size.height();
        const qint64 bestArea = best ? qint64(best->width()) * best->height() : -1;
        if (area > bestArea || (area == bestArea && distance(candidate, wanted) < distance(*best, wanted)))
            best = candidate;
    }
    if (best)
        return *best;
    // No room for all of it: its buttons at least stay out from under keepClear, beside, above or
    // below it.
    const QRect& b = room.buttons;
    const int xs[] = {wanted.left(), keepClear.right() + Gap + 1 - b.left(), keepClear.left() - Gap - 1 - b.right()};
    const int ys[] = {wanted.top(), keepClear.bottom() + Gap + 1 - b.top(), keepClear.top() - Gap - 1 - b.bottom()};
    QRect chosen = movedInto(wanted, a);
    qint64 nearest = std::numeric_limits<qint64>::max();
    for (const int x : xs)
        for (const int y : ys) {
            const QRect candidate = movedInto(QRect(QPoint(x, y), wanted.size()), a);
            if (b.translated(candidate.topLeft()).intersects(keepClear))
                continue;
            if (distance(candidate, wanted) < nearest) {
                nearest = distance(candidate, wanted);
                chosen = candidate;
            }
        }
    return chosen;
}

} // namespace qm
