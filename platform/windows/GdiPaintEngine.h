#pragma once
// Paints on a printer's device context through GDI, so that a QPainter draws a spooler's page:
// paths and polygons filled in the brush's colour and stroked with the pen, as polygons of device
// pixels; images as device-independent bitmaps stretched by the printer. Solid colours only, no
// clipping, no transparency: what a page of pictures, captions and guides needs. Coordinates are
// the sheet's, from its top left corner; the device context's own start where the printer can
// print, offset is where that lies on the sheet.
#include <QBrush>
#include <QPaintEngine>
#include <QPen>
#include <QTransform>

#include <windows.h>

namespace qm {

class GdiPaintEngine : public QPaintEngine {
public:
    GdiPaintEngine(HDC dc, QPoint offset);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawPath(const QPainterPath& path) override;
    using QPaintEngine::drawPolygon;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    Type type() const override { return QPaintEngine::User; }

private:
    // Fills the path, already in device pixels, in that colour.
    void fill(const QPainterPath& devicePath, const QColor& colour);
    // Draws the whole of an image that stands upright on the device at target (device pixels).
    void stretch(const QImage& image, const QRect& target);

    HDC m_dc;
    QTransform m_toDevice; // the painter's transform, then the sheet to the device context
    QTransform m_sheetToDc;
    QPen m_pen;
    QBrush m_brush;
};

} // namespace qm
