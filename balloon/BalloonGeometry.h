#pragma once
// The arithmetic of a balloon tip: where its arrow points, which way its body lies, how its labels
// are laid out, where its window stands and what shape it has. Pure functions, window pixels.
#include <QPoint>
#include <QPolygon>
#include <QRegion>
#include <QSize>
#include <QStringList>

namespace qm {

enum TBalloonType { blnInfo, blnError, blnWarning };
enum TBalloonHoriz { blnLeft, blnMiddle, blnRight };
enum TBalloonVert { blnTop, blnCenter, blnBottom };
// Where the body lies from the anchor: above (arrow on the bottom edge) or below (arrow on top).
enum TBalloonPosition { blnArrowTopLeft, blnArrowTopRight, blnArrowBottomLeft, blnArrowBottomRight };

// The anchor on a control's screen rectangle given by its edges (right and bottom exclusive);
// halves round to the even neighbour.
QPoint balloonAnchor(int left, int top, int right, int bottom, TBalloonHoriz horizontal, TBalloonVert vertical);

TBalloonPosition balloonPlacement(TBalloonHoriz horizontal, TBalloonVert vertical);

// The placements below the anchor carry the arrow on their top edge.
bool arrowOnTop(TBalloonPosition placement);

// The lines joined with line breaks, blanks and control characters trimmed from both ends.
QString balloonText(const QStringList& lines);

struct BalloonLayout {
    QPoint title; // top-left of the title label
    QPoint text;  // top-left of the text label
    QPoint icon;
    QSize window;
};

// From the sizes the two labels take for their texts.
BalloonLayout layOutBalloon(QSize titleSize, QSize textSize, TBalloonPosition placement);

// The window's top-left corner that puts the arrow's point on the anchor.
QPoint balloonWindowPosition(QPoint anchor, QSize window, TBalloonPosition placement);

// The rounded rectangle and the arrow's triangle, and the arrow's point, in window coordinates.
QRect balloonBody(QSize window, TBalloonPosition placement);
QPolygon balloonArrow(QSize window, TBalloonPosition placement);
QPoint balloonArrowPoint(QSize window, TBalloonPosition placement);

// The window's shape: the body with corners of a 7 x 7 ellipse, and the arrow.
QRegion balloonRegion(QSize window, TBalloonPosition placement);

// The one-pixel line along the inside of a region's edge.
QRegion innerOutline(const QRegion& region);

} // namespace qm
