/*
 * Rectangle bounds and the inverse of the affine map.
 */
#include "pdf/Affine.h"

#include <algorithm>

namespace qm {

QRectF Affine::mapRect(const QRectF& rect) const
{
    const QPointF corners[] = {map(rect.topLeft()), map(rect.topRight()), map(rect.bottomLeft()),
                               map(rect.bottomRight())};
    // Starting from a mapped corner rather than zero keeps the origin out of the bounds.
    double left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (const QPointF& c : corners) {
        left = std::min(left, c.x());
        right = std::max(right, c.x());
        top = std::min(top, c.y());
        bottom = std::max(bottom, c.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

Affine Affine::inverted() const
{
    const double det = m_11 * m_22 - m_12 * m_21;
    if (det == 0)
        return {};
    const double i11 = m_22 / det, i12 = -m_12 / det, i21 = -m_21 / det, i22 = m_11 / det;
    // Example: m11 = m22 = 2 with dx 4 gives i11 = 0.5 and translation -2, so 6 maps back to 1,
    // which maps forward to 6.
    return {i11, i12, i21, i22, -(m_dx * i11 + m_dy * i21), -(m_dx * i12 + m_dy * i22)};
}

} // namespace qm
