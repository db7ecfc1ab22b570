/*
 * Rebuilds a document's pages after some pictures were left out: from the pictures still drawn it
 * either asks layOutAgain for fresh pages, mapping their draw indexes back, or drops the gone
 * pictures' draws, removing only pages that this empties.
 */
#include "pdf/PagesWithout.h"

#include <set>

namespace qm {

std::vector<PdfPage> pagesWithout(const PdfDocument& document, const std::vector<PdfLeftOut>& leftOut)
{
    if (leftOut.empty())
        return document.pages;
    std::set<int> gone;
    for (const PdfLeftOut& left : leftOut)
        gone.insert(left.picture);
    std::set<int> drawn;
    for (const PdfPage& page : document.pages)
        for (const PdfDraw& draw : page.draws)
            drawn.insert(draw.picture);
    std::vector<int> kept;
    for (const int picture : drawn)
        if (!gone.contains(picture))
            kept.push_back(picture);
    if (kept.empty())
        return {};
    std::vector<PdfPage> pages;
    if (document.layOutAgain) {
        std::vector<PdfPicture> pictures;
        for (const int picture : kept)
            pictures.push_back(document.pictures[static_cast<size_t>(picture)]);
        pages = document.layOutAgain(pictures);
        for (PdfPage& page : pages)
            for (PdfDraw& draw : page.draws)
                draw.picture = kept.at(static_cast<size_t>(draw.picture));
        return pages;
    }
    for (PdfPage page : document.pages) {
        const bool drew = !page.draws.empty();
        std::erase_if(page.draws, [&gone](const PdfDraw& draw) { return gone.contains(draw.picture); });
        // A page that drew no picture, say captions only, stays.
        if (!drew || !page.draws.empty())
            pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace qm
