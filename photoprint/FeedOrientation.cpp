#include "photoprint/FeedOrientation.h"

namespace qm {

void turnToFeedOrientation(PdfPage& page)
{
    if (page.size.width() <= page.size.height())
        return;
    page.size.transpose();
    // (x, y) on the landscape page lands at (sheet width - y, x): a quarter turn anticlockwise.
    page.drawing *= QTransform(0, 1, -1, 0, page.size.width(), 0);
}

void turnToFeedOrientation(PdfDocument& document)
{
    for (PdfPage& page : document.pages)
        turnToFeedOrientation(page);
    if (document.layOutAgain)
        document.layOutAgain = [again = std::move(document.layOutAgain)](const std::vector<PdfPicture>& pictures) {
            std::vector<PdfPage> pages = again(pictures);
            for (PdfPage& page : pages)
                turnToFeedOrientation(page);
            return pages;
        };
}

} // namespace qm
