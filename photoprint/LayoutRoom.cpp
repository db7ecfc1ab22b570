#include "photoprint/LayoutRoom.h"

#include "photoprint/PageLayout.h"

namespace qm {

QString layoutRoomProblem(const PhotoJobOptions& options)
{
    const Sheet sheet = sheetFor(options.paper, options.landscape, marginsOf(options));
    const bool captioned = options.captions != CaptionChoice::None && options.layout.kind == LayoutKind::FullPage;
    const double captionRoom = captioned ? CaptionStripPt : 0;
    if (sheet.printable.width() <= 0 || sheet.printable.height() <= captionRoom)
        return QStringLiteral("the margins leave no room on %1 (--margins sets them)").arg(options.paper.name);
    if (options.layout.kind != LayoutKind::FullPage && framesOnSheet(options.layout, sheet).empty())
        return QStringLiteral("the layout fits no frame on %1 within its margins (--margins sets them)")
            .arg(options.paper.name);
    return {};
}

} // namespace qm
