/*
 * Paints one page of a PdfDocument scaled to fit the widget, and turns mouse, wheel and key input
 * on a picture into framing changes. Each event maps widget points to page points through
 * pageToWidget, and drawAt finds the drawing there. A drag, wheel step, key or double click reads
 * the picture's Framing through m_framing and hands the new one to m_framingChanged. The widget
 * keeps no framing of its own beyond the copy taken when a drag starts.
 */
#include "wizard/PagePreview.h"

#include "photoprint/Placement.h"
#include "photoprint/PrintResolution.h"
#include "photoprint/QtGeometry.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// The frame a drawing fills, and the picture's whole area on the page.
QRectF frameOf(const PdfDraw& draw) { return draw.clip ? *draw.clip : draw.matrix.mapRect(QRectF(0, 0, 1, 1)); }
// Without a clip the two rectangles are equal, so a drag measures no overflow.
QRectF areaOf(const PdfDraw& draw) { return draw.matrix.mapRect(QRectF(0, 0, 1, 1)); }

// One notch of the wheel, or one press of + or -.
constexpr double ZoomStep = 1.1;

} // namespace

PagePreview::PagePreview(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(200, 240);
    // Click focus: + and - reach keyPressEvent only after a click on the preview.
    setFocusPolicy(Qt::ClickFocus);
}

void PagePreview::setSharperWanted(std::function<void(int picture, int longEdge)> wanted)
{
    m_sharperWanted = std::move(wanted);
}

void PagePreview::setFraming(std::function<Framing(int picture)> current,
                             std::function<void(int picture, const Framing& framing)> changed)
{
    m_framing = std::move(current);
    m_framingChanged = std::move(changed);
}

const PdfPage* PagePreview::shownPage() const
{
    // With no document, or an index outside its pages, paintEvent fills the widget grey and the
    // input handlers find nothing.
    if (!m_document || m_page < 0 || m_page >= static_cast<int>(m_document->pages.size()))
        return nullptr;
    return &m_document->pages[static_cast<size_t>(m_page)];
}

QTransform PagePreview::pageToWidget(const PdfPage& page) const
{
    // Fits the page within an 8-pixel margin on every side and keeps its shape. For a 416×616
    // widget and a 595×842 page, min(400/595, 600/842) = 0.672, so the width sets the scale.
    const double scale = std::min((width() - 16) / page.size.width(), (height() - 16) / page.size.height());
    const QSizeF shown = page.size * scale;
    const QPointF origin((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    // The negative y scale turns page y upwards into widget y downwards, and the y offset puts
    // page y 0 at the foot of the shown sheet.
    return QTransform(scale, 0, 0, -scale, origin.x(), origin.y() + shown.height());
}

const PdfDraw* PagePreview::drawAt(QPointF point) const
{
    const PdfPage* page = shownPage();
    if (!page)
        return nullptr;
    // The draws are tested in page order, and the first whose frame holds the point wins.
    const QPointF onPage = pageToWidget(*page).inverted().map(point);
    for (const PdfDraw& draw : page->draws)
        if (frameOf(draw).contains(onPage))
            return &draw;
    return nullptr;
}

void PagePreview::mousePressEvent(QMouseEvent* event)
{
    // A drag needs a left click on a picture and a framing source; anything else goes on to
    // QWidget.
    const PdfDraw* draw = event->button() == Qt::LeftButton ? drawAt(event->position()) : nullptr;
    if (!draw || !m_framing) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_active = draw->picture;
    m_dragging = true;
    m_dragStart = event->position();
    // How much larger the whole picture is than its visible frame, in page points.
    m_dragOverflow = areaOf(*draw).size() - frameOf(*draw).size();
    // Each move starts from this copy rather than the latest framing, so the pan follows the whole
    // distance since the press.
    m_dragFraming = m_framing(draw->picture);
}

void PagePreview::mouseMoveEvent(QMouseEvent* event)
{
    const PdfPage* page = shownPage();
    if (!m_dragging || !page)
        return;
    // The picture follows the pointer: a move of the overflow's half takes the pan from 0 to 1.
    const QPointF moved = event->position() - m_dragStart;
    // m11 is the page-to-widget scale; dividing by it turns widget pixels into page points.
    const double scale = pageToWidget(*page).m11();
    Framing framing = m_dragFraming;
    // With 100 points of overflow at scale 1, a 50-pixel move right adds 2×50/100 = 1 to pan x. A
    // direction with next to no overflow is skipped rather than divided by.
    if (m_dragOverflow.width() > 0.01)
        framing.pan.setX(std::clamp(framing.pan.x() + 2 * moved.x() / scale / m_dragOverflow.width(), -1.0, 1.0));
    // Widget y grows downwards and page y upwards, hence the minus.
    if (m_dragOverflow.height() > 0.01)
        framing.pan.setY(std::clamp(framing.pan.y() - 2 * moved.y() / scale / m_dragOverflow.height(), -1.0, 1.0));
    m_framingChanged(m_active, framing);
}

void PagePreview::mouseReleaseEvent(QMouseEvent* event)
{
    // A release of any button ends the drag, so the moves that follow are ignored.
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void PagePreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    const PdfDraw* draw = drawAt(event->position());
    if (!draw || !m_framingChanged)
        return;
    m_dragging = false;
    m_active = draw->picture;
    // A default Framing is the centred one. The drag is dropped first so that later moves do not
    // put the old framing back.
    m_framingChanged(draw->picture, Framing{});
}

void PagePreview::zoomBy(int picture, double factor)
{
    Framing framing = m_framing(picture);
    // Zoom never drops below 1 nor passes MaxFramingZoom.
    framing.zoom = std::clamp(framing.zoom * factor, 1.0, MaxFramingZoom);
    m_framingChanged(picture, framing);
}

void PagePreview::wheelEvent(QWheelEvent* event)
{
    const PdfDraw* draw = drawAt(event->position());
    if (!draw || !m_framing || event->angleDelta().y() == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    m_active = draw->picture;
    // angleDelta counts eighths of a degree, 120 to the usual notch: one notch zooms by 1.1, two
    // by 1.21, one back by 1/1.1.
    zoomBy(draw->picture, std::pow(ZoomStep, event->angleDelta().y() / 120.0));
}

void PagePreview::keyPressEvent(QKeyEvent* event)
{
    const bool in = event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal;
    const bool out = event->key() == Qt::Key_Minus;
    // Nothing zooms until a press, wheel or double click on a picture has set m_active.
    if (m_active < 0 || !m_framing || (!in && !out)) {
        QWidget::keyPressEvent(event);
        return;
    }
    zoomBy(m_active, in ? ZoomStep : 1 / ZoomStep);
}

void PagePreview::setPage(const PdfDocument* document, int page, std::function<QImage(int picture)> thumbnail)
{
    m_document = document;
    m_page = page;
    m_thumbnail = std::move(thumbnail);
    // Only the pointer is kept, so the document must stay alive while it is shown.
    update();
}

void PagePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    const PdfPage* shown = shownPage();
    if (!shown)
        return;
    const PdfPage& page = *shown;
    const QTransform pageToWidget = this->pageToWidget(page);
    // The layers are drawn in order, each over the last: sheet, pictures, resolution badges,
    // guides, then captions.
    painter.fillRect(pageToWidget.mapRect(QRectF(QPointF(0, 0), page.size)), Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PdfDraw& draw : page.draws) {
        const QImage thumbnail = m_thumbnail(draw.picture);
        const JpegHeader& header = m_document->pictures[static_cast<size_t>(draw.picture)].header;
        painter.save();
        if (draw.clip)
            painter.setClipRect(pageToWidget.mapRect(*draw.clip));
        if (thumbnail.isNull()) {
            // Not built yet: the picture's area in grey.
            painter.setTransform(toQTransform(draw.matrix) * pageToWidget);
            painter.fillRect(QRectF(0, 0, 1, 1), Qt::lightGray);
        } else {
            // Stretched by more than a fifth, the picture blurs: a larger decode is wanted.
            const QRectF shownArea = pageToWidget.mapRect(areaOf(draw));
            // The long edge is counted in device pixels: a 300-pixel area at ratio 2 needs 600,
            // and 600 > 1.2 × 480 = 576, so a 480-pixel thumbnail asks for a sharper one.
            const int longEdge =
                static_cast<int>(std::ceil(std::max(shownArea.width(), shownArea.height()) * devicePixelRatioF()));
            if (m_sharperWanted && longEdge > 1.2 * std::max(thumbnail.width(), thumbnail.height()))
                m_sharperWanted(draw.picture, longEdge);
            // The image is already upright: undo the orientation the page's matrix applies.
            const QTransform imageToUnit(1.0 / thumbnail.width(), 0, 0, -1.0 / thumbnail.height(), 0, 1);
            // Applied from left to right: image pixels to the unit square with y flipped, the
            // inverse of the EXIF orientation, the draw's matrix into page points, then to the
            // widget.
            painter.setTransform(imageToUnit *
                                 toQTransform(exifUnitTransform(header.orientation).inverted() * draw.matrix) *
                                 pageToWidget);
            painter.drawImage(0, 0, thumbnail);
        }
        painter.restore();
    }
    // A picture that prints below 200 dots per inch carries its figure in its frame's corner: amber
    // when fair, orange when coarse, red when poor.
    for (const PdfDraw& draw : page.draws) {
        const double dpi = drawResolution(*m_document, draw);
        const ResolutionTier tier = resolutionTier(dpi);
        // A Fine resolution carries no badge.
        if (tier == ResolutionTier::Fine)
            continue;
        const QRectF area = pageToWidget.mapRect(draw.clip ? *draw.clip : draw.matrix.mapRect(QRectF(0, 0, 1, 1)));
        // Floored, so 199.7 shows as 199 dpi, never as a figure rounded up.
        const QString text = QStringLiteral("%1 dpi").arg(std::lround(std::floor(dpi)));
        QFont badgeFont = font();
        badgeFont.setPixelSize(10);
        painter.setFont(badgeFont);
        const QRectF badge =
            QRectF(area.topLeft() + QPointF(2, 2), QSizeF(QFontMetricsF(badgeFont).horizontalAdvance(text) + 6, 13));
        painter.fillRect(badge, tier == ResolutionTier::Poor     ? QColor(192, 0, 0)
                                : tier == ResolutionTier::Coarse ? QColor(224, 96, 0)
                                                                 : QColor(240, 180, 0));
        painter.setPen(tier == ResolutionTier::Fair ? Qt::black : Qt::white);
        painter.drawText(badge, Qt::AlignCenter, text);
    }
    if (!page.guides.empty()) {
        painter.save();
        painter.setTransform(pageToWidget);
        // Drawn with the page transform, so the guide width is in page points and scales with the
        // page.
        painter.setPen(QPen(Qt::black, page.guideWidth));
        for (const QLineF& line : page.guides)
            painter.drawLine(line);
        painter.restore();
    }
    // The captions' own glyphs, as the PDF draws them.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const PdfText& text : page.texts) {
        // Each caption outline is placed at its baseline in page points and filled black with no
        // pen.
        painter.setTransform(QTransform::fromTranslate(text.baseline.x(), text.baseline.y()) * pageToWidget);
        painter.drawPath(captionOutline(text.caption, text.size));
    }
}

} // namespace qm
