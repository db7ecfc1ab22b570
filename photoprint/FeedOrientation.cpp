/*
 * Gives pages that stand the other way from the paper the sheet's shape and a quarter turn. The
 * document form turns every page now and wraps any re-layout callback so the pages it makes later
 * turn too.
 */
#include "photoprint/FeedOrientation.h"

namespace qm {

namespace {

bool landscape(QSizeF size) { return size.width() > size.height(); }
bool portrait(QSizeF size) { return size.width() < size.height(); }

} // namespace

void turnToFeedOrientation(PdfPage& page, QSizeF paper)
{
    const bool paperLandscape = landscape(paper);
    // A square page is never turned. A square or empty paper is not landscape, so it is treated as
    // portrait: only landscape pages turn.
    if (!(paperLandscape ? portrait(page.size) : landscape(page.size)))
        return;
    // Transposed first, so the translation below uses the turned sheet's width.
    page.size.transpose();
    // (x, y) on the page lands at (sheet width - y, x): a quarter turn anticlockwise.
    page.drawing *= Affine(0, 1, -1, 0, page.size.width(), 0);
}

void turnToFeedOrientation(PdfDocument& document, QSizeF paper)
{
    for (PdfPage& page : document.pages)
        turnToFeedOrientation(page, paper);
    // The wrapper holds the old callback and the paper by value, so it stays valid after this call
    // returns.
    if (document.layOutAgain)
        document.layOutAgain = [again = std::move(document.layOutAgain),
                                paper](const std::vector<PdfPicture>& pictures) {
            std::vector<PdfPage> pages = again(pictures);
            for (PdfPage& page : pages)
                turnToFeedOrientation(page, paper);
            return pages;
        };
}

} // namespace qm
