#pragma once
// Draws one page of a planned print as it will come out: the sheet, and each picture's stored
// thumbnail in its place (never a full decode), cut where the print cuts it.
#include "pdf/PdfDocument.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace qm {

class PagePreview : public QWidget {
public:
    explicit PagePreview(QWidget* parent = nullptr);
    // The thumbnail of a picture of the document, or a null image while it is not built.
    void setPage(const PdfDocument* document, int page, std::function<QImage(int picture)> thumbnail);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PdfDocument* m_document = nullptr;
    int m_page = 0;
    std::function<QImage(int)> m_thumbnail;
};

} // namespace qm
