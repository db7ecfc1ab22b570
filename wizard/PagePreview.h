#pragma once
// Draws one page of a planned print as it will come out: the sheet, and each picture's image in
// its place (the stored thumbnail, or a larger decode where one was made), cut where the print cuts
// it; says which pictures it shows stretched. A picture that fills
// its frame can be dragged within it, zoomed with the wheel (or + and - once clicked), and set
// back to the centre with a double click.
#include "pdf/PdfDocument.h"
#include "photoprint/Placement.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace qm {

class PagePreview : public QWidget {
public:
    explicit PagePreview(QWidget* parent = nullptr);
    // The thumbnail of a picture of the document, or a null image while it is not built.
    void setPage(const PdfDocument* document, int page, std::function<QImage(int picture)> thumbnail);
    // Told of a picture shown larger than the image given for it: the long edge, in pixels, at
    // which it would be sharp.
    void setSharperWanted(std::function<void(int picture, int longEdge)> wanted);
    // Where a picture's framing comes from and where a change of it goes.
    void setFraming(std::function<Framing(int picture)> current,
                    std::function<void(int picture, const Framing& framing)> changed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const PdfPage* shownPage() const;
    // Page points (y upwards) to widget pixels (y downwards).
    QTransform pageToWidget(const PdfPage& page) const;
    // The drawing under a widget point, or none.
    const PdfDraw* drawAt(QPointF point) const;
    void zoomBy(int picture, double factor);

    const PdfDocument* m_document = nullptr;
    int m_page = 0;
    std::function<QImage(int)> m_thumbnail;
    std::function<void(int, int)> m_sharperWanted;
    std::function<Framing(int)> m_framing;
    std::function<void(int, const Framing&)> m_framingChanged;
    int m_active = -1; // the picture last clicked, which + and - zoom
    // A drag under way: where it started, the picture's frame overflow then, and its framing then.
    bool m_dragging = false;
    QPointF m_dragStart;
    QSizeF m_dragOverflow;
    Framing m_dragFraming;
};

} // namespace qm
