/*
 * Derives a balloon tip's geometry from a control's edges and two alignments. balloonAnchor and
 * balloonPlacement come first, and layOutBalloon sizes the window from the labels. Position, body,
 * arrow and shape then all follow from that window size and placement. The offsets in
 * balloonWindowPosition must match the arrow points that balloonArrow draws.
 */
#include "balloon/BalloonGeometry.h"

#include <QPainterPath>

#include <algorithm>

namespace qm {

namespace {

// Half of a length, a half rounded to the even neighbour.
int halfToEven(int length)
{
    // Integer division truncates, so an odd length has a half of x.5, and it is raised only when
    // that makes it even: 7 gives 3 raised to 4, 5 gives 2, 6 gives 3.
    const int half = length / 2;
    return length % 2 != 0 && half % 2 != 0 ? half + 1 : half;
}

bool removable(QChar c) { return c.unicode() <= 0x20 || c.category() == QChar::Other_Control; }

} // namespace

QPoint balloonAnchor(int left, int top, int right, int bottom, TBalloonHoriz horizontal, TBalloonVert vertical)
{
    // Right and bottom are exclusive edges, so blnRight and blnBottom point just past the control;
    // for left 10 and right 17, blnMiddle gives 10 + 4 = 14.
    const int x = horizontal == blnLeft ? left : horizontal == blnMiddle ? left + halfToEven(right - left) : right;
    const int y = vertical == blnTop ? top : vertical == blnCenter ? top + halfToEven(bottom - top) : bottom;
    return QPoint(x, y);
}

TBalloonPosition balloonPlacement(TBalloonHoriz horizontal, TBalloonVert vertical)
{
    // Rows are indexed by the horizontal value and columns by the vertical one. A top anchor gets
    // a body above it, and a centre or bottom anchor gets one below it. The exception is blnRight
    // with blnCenter, which keeps the body above.
    static const TBalloonPosition table[3][3] = {
        {blnArrowTopLeft, blnArrowBottomLeft, blnArrowBottomLeft},
        {blnArrowTopLeft, blnArrowBottomRight, blnArrowBottomRight},
        {blnArrowTopRight, blnArrowTopRight, blnArrowBottomRight},
    };
    return table[horizontal][vertical];
}

bool arrowOnTop(TBalloonPosition placement)
{
    return placement == blnArrowBottomLeft || placement == blnArrowBottomRight;
}

QString balloonText(const QStringList& lines)
{
    const QString text = lines.join(QLatin1Char('\n'));
    int start = 0, end = static_cast<int>(text.size());
    while (start < end && removable(text[start]))
        ++start;
    while (end > start && removable(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

BalloonLayout layOutBalloon(QSize titleSize, QSize textSize, TBalloonPosition placement)
{
    const bool top = arrowOnTop(placement);
    BalloonLayout layout;
    layout.title = QPoint(34, top ? 32 : 12);
    layout.text = QPoint(10, layout.title.y() + titleSize.height() + 8);
    layout.icon = QPoint(10, top ? 30 : 10);
    // The bottom margin is 10, or 30 when the arrow strip lies below the body. Example with the
    // arrow below: a title of 60 x 13 and a text of 100 x 26 put the text at (10, 33), with height
    // 33 + 26 + 30 = 89 and width max(34 + 60, 10 + 100) + 10 = 120.
    const int height = layout.text.y() + textSize.height() + (top ? 10 : 30);
    const int width = std::max(layout.title.x() + titleSize.width(), layout.text.x() + textSize.width()) + 10;
    layout.window = QSize(width, height);
    return layout;
}

QPoint balloonWindowPosition(QPoint anchor, QSize window, TBalloonPosition placement)
{
    const int w = window.width(), h = window.height();
    // Each offset cancels the arrow's point from balloonArrow: (w - 20, h) for TopLeft, (20, h)
    // for TopRight, and (w - 20, 2) and (20, 2) for the Bottom placements.
    switch (placement) {
    case blnArrowTopLeft:
        return QPoint(anchor.x() - w + 20, anchor.y() - h);
    case blnArrowTopRight:
        return QPoint(anchor.x() - 20, anchor.y() - h);
    case blnArrowBottomLeft:
        return QPoint(anchor.x() - w + 20, anchor.y() - 2);
    case blnArrowBottomRight:
        return QPoint(anchor.x() - 20, anchor.y() - 2);
    }
    return anchor;
}

QRect balloonBody(QSize window, TBalloonPosition placement)
{
    const int w = window.width(), h = window.height();
    // As left, top, right, bottom with the right and bottom edges outside.
    return arrowOnTop(placement) ? QRect(QPoint(0, 22), QPoint(w - 1, h - 1))
                                 : QRect(QPoint(0, 0), QPoint(w - 1, h - 19));
}

QPolygon balloonArrow(QSize window, TBalloonPosition placement)
{
    const int w = window.width(), h = window.height();
    switch (placement) {
    case blnArrowTopLeft:
        return QPolygon({QPoint(w - 40, h - 20), QPoint(w - 20, h), QPoint(w - 20, h - 20)});
    case blnArrowTopRight:
        return QPolygon({QPoint(20, h - 20), QPoint(20, h), QPoint(40, h - 20)});
    case blnArrowBottomLeft:
        return QPolygon({QPoint(w - 20, 2), QPoint(w - 20, 22), QPoint(w - 40, 22)});
    case blnArrowBottomRight:
        return QPolygon({QPoint(20, 2), QPoint(20, 22), QPoint(40, 22)});
    }
    return {};
}

QPoint balloonArrowPoint(QSize window, TBalloonPosition placement)
{
    return balloonArrow(window, placement).at(placement == blnArrowTopLeft || placement == blnArrowTopRight ? 1 : 0);
}

QRegion balloonRegion(QSize window, TBalloonPosition placement)
{
    const QRect body = balloonBody(window, placement);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(body.x(), body.y(), body.width(), body.height()), 3.5, 3.5);
    return QRegion(rounded.toFillPolygon().toPolygon()) | QRegion(balloonArrow(window, placement), Qt::WindingFill);
}

QRegion innerOutline(const QRegion& region)
{
    // A pixel is inner when it and its four neighbours are all in the region; removing those
    // leaves the one-pixel border inside the region.
    const QRegion inner = region & region.translated(1, 0) & region.translated(-1, 0) & region.translated(0, 1) &
                          region.translated(0, -1);
    return region - inner;
}

} // namespace qm
