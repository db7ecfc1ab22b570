#include "platform/windows/GdiPaintEngine.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>

#include <cmath>
#include <vector>

namespace qm {

namespace {

// A map that moves and scales without turning or mirroring.
bool keepsAxes(const QTransform& t) { return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0; }

// The device pixels whose centres lie within the area: its edges rounded, so that areas side by
// side neither overlap nor leave a gap.
QRect pixelsOf(const QRectF& area)
{
    const QPoint topLeft(int(std::lround(area.left())), int(std::lround(area.top())));
    const QPoint pastBottomRight(int(std::lround(area.right())), int(std::lround(area.bottom())));
    return QRect(topLeft, pastBottomRight - QPoint(1, 1));
}

} // namespace

GdiPaintEngine::GdiPaintEngine(HDC dc, QPoint offset)
    : QPaintEngine(PrimitiveTransform | PixmapTransform | PainterPaths), m_dc(dc),
      m_sheetToDc(QTransform::fromTranslate(-offset.x(), -offset.y()))
{
}

bool GdiPaintEngine::begin(QPaintDevice*)
{
    m_toDevice = m_sheetToDc;
    m_pen = QPen();
    m_brush = QBrush();
    // Stretched images averaged, not thinned: a picture is sent at more pixels than it prints at.
    SetStretchBltMode(m_dc, HALFTONE);
    SetBrushOrgEx(m_dc, 0, 0, nullptr);
    SetPolyFillMode(m_dc, WINDING);
    return true;
}

bool GdiPaintEngine::end() { return true; }

void GdiPaintEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyTransform)
        m_toDevice = state.transform() * m_sheetToDc;
    if (dirty & DirtyPen)
        m_pen = state.pen();
    if (dirty & DirtyBrush)
        m_brush = state.brush();
}

void GdiPaintEngine::fill(const QPainterPath& devicePath, const QColor& colour)
{
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const QPolygonF& polygon : devicePath.toSubpathPolygons()) {
        if (polygon.size() < 3)
            continue;
        for (const QPointF& p : polygon)
            points.push_back(POINT{LONG(std::lround(p.x())), LONG(std::lround(p.y()))});
        counts.push_back(INT(polygon.size()));
    }
    if (counts.empty())
        return;
    SetPolyFillMode(m_dc, devicePath.fillRule() == Qt::WindingFill ? WINDING : ALTERNATE);
    const HBRUSH brush = CreateSolidBrush(RGB(colour.red(), colour.green(), colour.blue()));
    const HGDIOBJ oldBrush = SelectObject(m_dc, brush);
    const HGDIOBJ oldPen = SelectObject(m_dc, GetStockObject(NULL_PEN));
    PolyPolygon(m_dc, points.data(), counts.data(), int(counts.size()));
    SelectObject(m_dc, oldPen);
    SelectObject(m_dc, oldBrush);
    DeleteObject(brush);
}

void GdiPaintEngine::drawPath(const QPainterPath& path)
{
    if (m_brush.style() != Qt::NoBrush)
        fill(m_toDevice.map(path), m_brush.color());
    if (m_pen.style() == Qt::NoPen)
        return;
    if (m_pen.isCosmetic()) {
        // A cosmetic pen's width is in device pixels, a thin one's one pixel.
        QPainterPathStroker stroker(m_pen);
        stroker.setWidth(std::max(1.0, m_pen.widthF()));
        QPainterPath outline = stroker.createStroke(m_toDevice.map(path));
        outline.setFillRule(Qt::WindingFill);
        fill(outline, m_pen.color());
        return;
    }
    QPainterPath outline = QPainterPathStroker(m_pen).createStroke(path);
    outline.setFillRule(Qt::WindingFill);
    fill(m_toDevice.map(outline), m_pen.color());
}

void GdiPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode)
{
    if (count < 2)
        return;
    QPainterPath path;
    path.moveTo(points[0]);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i]);
    if (mode == PolylineMode) {
        const QBrush brush = m_brush;
        m_brush = Qt::NoBrush;
        drawPath(path);
        m_brush = brush;
        return;
    }
    path.closeSubpath();
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    drawPath(path);
}

void GdiPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source)
{
    drawImage(target, pixmap.toImage(), source);
}

void GdiPaintEngine::stretch(const QImage& image, const QRect& target)
{
    const QImage bits = image.convertToFormat(QImage::Format_BGR888);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bits.width();
    info.bmiHeader.biHeight = -bits.height(); // rows from the top, as the image keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // The image's rows are padded to four bytes, as a bitmap's are.
    StretchDIBits(m_dc, target.x(), target.y(), target.width(), target.height(), 0, 0, bits.width(), bits.height(),
                  bits.constBits(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void GdiPaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags)
{
    if (image.isNull() || source.isEmpty() || target.isEmpty())
        return;
    // The image's pixels onto the device.
    const QTransform toDevice =
        QTransform::fromTranslate(-source.x(), -source.y()) *
        QTransform::fromScale(target.width() / source.width(), target.height() / source.height()) *
        QTransform::fromTranslate(target.x(), target.y()) * m_toDevice;
    if (!keepsAxes(toDevice)) {
        // Turned or mirrored: Qt turns it, and the printer stretches what comes out.
        const QImage part = image.copy(source.toAlignedRect());
        const QTransform turn(toDevice.m11(), toDevice.m12(), toDevice.m21(), toDevice.m22(), 0, 0);
        const QImage turned = part.transformed(turn, Qt::SmoothTransformation);
        QImage flat(turned.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, turned);
        stretch(flat, pixelsOf(toDevice.mapRect(QRectF(source.toAlignedRect()))));
        return;
    }
    // Whole pixels of the image, and the device area they cover; what lies outside the target is
    // cut by a clip of the target's own.
    const QRect pixels = source.toAlignedRect().intersected(image.rect());
    const QRect covered = pixelsOf(toDevice.mapRect(QRectF(pixels)));
    const QRect shown = pixelsOf(toDevice.mapRect(source));
    SaveDC(m_dc);
    IntersectClipRect(m_dc, shown.left(), shown.top(), shown.left() + shown.width(), shown.top() + shown.height());
    stretch(pixels == image.rect() ? image : image.copy(pixels), covered);
    RestoreDC(m_dc, -1);
}

} // namespace qm
