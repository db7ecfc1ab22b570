/*
 * Checks before layout whether the paper and margins leave room to print. A full page is tried
 * both ways round, with room for a caption strip. Other layouts are tried only in the chosen
 * orientation, and then must fit at least one frame. The first problem found is returned as the
 * message.
 */
#include "photoprint/LayoutRoom.h"

#include "photoprint/PageLayout.h"

namespace qm {

QString layoutRoomProblem(const PhotoJobOptions& options)
{
    const bool fullPage = options.layout.kind == LayoutKind::FullPage;
    // Only a full page reserves the strip here; a contact sheet's strips are checked by
    // framesOnSheet, which gives no slots when they don't fit.
    const double captionRoom = fullPage && options.captions != CaptionChoice::None ? CaptionStripPt : 0;
    // A full page stands as its picture does, so the paper either way round must leave room.
    const std::vector<bool> ways = fullPage ? std::vector<bool>{false, true} : std::vector<bool>{options.landscape};
    for (const bool landscape : ways) {
        const Sheet sheet = sheetFor(options.paper, landscape, marginsOf(options));
        if (sheet.printable.width() <= 0 || sheet.printable.height() <= 0)
            return QStringLiteral("the margins leave no room on %1 (--margins sets them)").arg(options.paper.name);
        if (sheet.printable.height() <= captionRoom)
            return QStringLiteral("the margins leave no room for a caption on %1 %2 (--margins sets them)")
                .arg(options.paper.name, landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    }
    if (!fullPage &&
        framesOnSheet(options.layout, sheetFor(options.paper, options.landscape, marginsOf(options))).empty())
        return QStringLiteral("the layout fits no frame on %1 within its margins (--margins sets them)")
            .arg(options.paper.name);
    return {};
}

} // namespace qm
