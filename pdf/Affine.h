#pragma once
// A plane's affine map as PDF writes it ("a b c d e f cm"): x' = m11 x + m21 y + dx,
// y' = m12 x + m22 y + dy. Products read left to right: (a * b) maps by a, then by b.
#include <QPointF>
#include <QRectF>

namespace qm {

class Affine {
public:
    constexpr Affine() = default;
    constexpr Affine(double m11, double m12, double m21, double m22, double dx, double dy)
        : m_11(m11), m_12(m12), m_21(m21), m_22(m22), m_dx(dx), m_dy(dy)
    {
    }

    constexpr double m11() const { return m_11; }
    constexpr double m12() const { return m_12; }
    constexpr double m21() const { return m_21; }
    constexpr double m22() const { return m_22; }
    constexpr double dx() const { return m_dx; }
    constexpr double dy() const { return m_dy; }

    constexpr bool isIdentity() const { return *this == Affine(); }
    constexpr bool operator==(const Affine&) const = default;

    constexpr QPointF map(QPointF p) const
    {
        return {m_11 * p.x() + m_21 * p.y() + m_dx, m_12 * p.x() + m_22 * p.y() + m_dy};
    }
    // The smallest upright rectangle holding the mapped corners.
    QRectF mapRect(const QRectF& rect) const;

    constexpr Affine operator*(const Affine& then) const
    {
        return {m_11 * then.m_11 + m_12 * then.m_21,
                m_11 * then.m_12 + m_12 * then.m_22,
                m_21 * then.m_11 + m_22 * then.m_21,
                m_21 * then.m_12 + m_22 * then.m_22,
                m_dx * then.m_11 + m_dy * then.m_21 + then.m_dx,
                m_dx * then.m_12 + m_dy * then.m_22 + then.m_dy};
    }
    constexpr Affine& operator*=(const Affine& then) { return *this = *this * then; }

    // The map back; a map that flattens the plane (determinant 0) gives the identity.
    Affine inverted() const;

private:
    double m_11 = 1, m_12 = 0, m_21 = 0, m_22 = 1, m_dx = 0, m_dy = 0;
};

} // namespace qm
