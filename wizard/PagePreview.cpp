#include "wizard/PagePreview.h"

#include "photoprint/Placement.h"
#include "photoprint/PrintResolution.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qm {

PagePreview::PagePreview(QWidget* parent) : QWidget(parent) { setMinimumSize(200, 240); }

void PagePreview::setPage(const PdfDocument* document, int page, std::function<QImage(int picture)> thumbnail)
{
    m_document = document;
    m_page = page;
    m_thumbnail = std::move(thumbnail);
    update();
}

void PagePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    if (!m_document || m_page < 0 || m_page >= static_cast<int>(m_document->pages.size()))
        return;
    const PdfPage& page = m_document->pages[static_cast<size_t>(m_page)];
    const double scale = std::min((width() - 16) / page.size.width(), (height() - 16) / page.size.height());
    const QSizeF shown = page.size * scale;
    const QPointF origin((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    // Page points (y upwards) to widget pixels (y downwards).
    const QTransform pageToWidget(scale, 0, 0, -scale, origin.x(), origin.y() + shown.height());
    painter.fillRect(QRectF(origin, shown), Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PdfDraw& draw : page.draws) {
        const QImage thumbnail = m_thumbnail(draw.picture);
        const JpegHeader& header = m_document->pictures[static_cast<size_t>(draw.picture)].header;
        painter.save();
        if (draw.clip)
            painter.setClipRect(pageToWidget.mapRect(*draw.clip));
        if (thumbnail.isNull()) {
            // Not built yet: the picture's area in grey.
            painter.setTransform(draw.matrix * pageToWidget);
            painter.fillRect(QRectF(0, 0, 1, 1), Qt::lightGray);
        } else {
            // The thumbnail is already upright: undo the orientation the page's matrix applies.
            const QTransform imageToUnit(1.0 / thumbnail.width(), 0, 0, -1.0 / thumbnail.height(), 0, 1);
            painter.setTransform(imageToUnit * exifUnitTransform(header.orientation).inverted() * draw.matrix *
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
        if (tier == ResolutionTier::Fine)
            continue;
        const QRectF area = pageToWidget.mapRect(draw.clip ? *draw.clip : draw.matrix.mapRect(QRectF(0, 0, 1, 1)));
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
        painter.setTransform(QTransform::fromTranslate(text.baseline.x(), text.baseline.y()) * pageToWidget);
        painter.drawPath(captionOutline(text.caption, text.size));
    }
}

} // namespace qm
