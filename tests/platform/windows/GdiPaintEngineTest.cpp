#include "platform/windows/GdiPaintEngine.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

namespace qm {
namespace {

// A white 32-bit bitmap selected into a memory device context, painted through the GDI engine as
// a printer's page is, with the device context's origin offset into the sheet as a printer's is.
class GdiBitmap : public QPaintDevice {
public:
    GdiBitmap(int width, int height, QPoint offset) : m_width(width), m_height(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        std::memset(m_bits, 0xFF, size_t(width) * size_t(height) * 4);
        m_engine = std::make_unique<GdiPaintEngine>(m_dc, offset);
    }
    ~GdiBitmap() override
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    QPaintEngine* paintEngine() const override { return m_engine.get(); }
    int devType() const override { return QInternal::Printer; }
    // What GDI drew, as an image of the device context's pixels.
    QImage pixels() const
    {
        GdiFlush();
        return QImage(static_cast<const uchar*>(m_bits), m_width, m_height, QImage::Format_RGB32).copy();
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    int m_width, m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    void* m_bits = nullptr;
    std::unique_ptr<GdiPaintEngine> m_engine;
};

// Four quarters of four colours, so a turn, a mirror or a shift shows.
QImage quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           x < width / 2 ? (y < height / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                                         : (y < height / 2 ? qRgb(0, 160, 0) : qRgb(255, 255, 0)));
    return image;
}

// What a page of a picture, a caption's glyphs and a guide takes: drawn by GDI as Qt's own raster
// draws it (without smoothing, so the two agree but for the edges of shapes).
void paintScene(QPainter& painter)
{
    // Part of the image, scaled up: its lower right quarter and a bit.
    painter.drawImage(QRectF(20, 30, 150, 100), quarters(60, 40), QRectF(20, 10, 40, 30));
    // A ring of two circles, filled even-odd: its hole stays white.
    QPainterPath ring;
    ring.addEllipse(QPointF(250, 80), 40, 40);
    ring.addEllipse(QPointF(250, 80), 20, 20);
    ring.setFillRule(Qt::OddEvenFill);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.setTransform(QTransform::fromTranslate(0, 5));
    painter.drawPath(ring);
    // A guide, flat at its ends, under a scaling transform.
    painter.setTransform(QTransform::fromScale(2, 2));
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QLineF(10, 80, 90, 80));
}

TEST(GdiPaintEngineTest, PicturesPathsAndLinesLandAsQtsOwnRasterDrawsThem)
{
    const QPoint offset(7, 4);
    GdiBitmap gdi(320, 200, offset);
    {
        QPainter painter(&gdi);
        paintScene(painter);
    }
    QImage expected(320 + offset.x(), 200 + offset.y(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        paintScene(painter);
    }
    // The device context starts where the printer can print: its pixels are the sheet's from the
    // offset on.
    expected = expected.copy(QRect(offset, QSize(320, 200)));
    const QImage drawn = gdi.pixels();
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 40 || std::abs(qGreen(a) - qGreen(b)) > 40 ||
                std::abs(qBlue(a) - qBlue(b)) > 40)
                ++differing;
        }
    // Edges of the ring and the picture may fall on either side of a pixel.
    EXPECT_LT(differing, 1500) << "of " << drawn.width() * drawn.height();
    // The picture's quarters where the raster put them, and its hole and the guide.
    const QPoint red(30 - offset.x(), 40 - offset.y()), yellow(160 - offset.x(), 120 - offset.y());
    EXPECT_EQ(drawn.pixel(red), expected.pixel(red));
    EXPECT_EQ(qRed(drawn.pixel(yellow)), 255);
    EXPECT_EQ(qBlue(drawn.pixel(yellow)), 0);
    EXPECT_EQ(drawn.pixel(QPoint(250, 85) - offset), qRgb(255, 255, 255));
    EXPECT_EQ(drawn.pixel(QPoint(220, 85) - offset), qRgb(0, 0, 0));
    EXPECT_EQ(drawn.pixel(QPoint(100, 160) - offset), qRgb(0, 0, 0));
    EXPECT_EQ(drawn.pixel(QPoint(100, 166) - offset), qRgb(255, 255, 255));
    EXPECT_EQ(drawn.pixel(QPoint(15, 160) - offset), qRgb(255, 255, 255));
}

} // namespace
} // namespace qm
