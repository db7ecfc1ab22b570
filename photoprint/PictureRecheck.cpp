/*
 * Checks each picture a planned document draws, once, against its file as it is now. The file is
 * reopened, its JPEG header is compared with the header recorded when it was planned, and then its
 * data is read through to the end of the image. A read that throws gives one of two fixed reasons.
 */
#include "photoprint/PictureRecheck.h"

#include "pdf/JpegForPdf.h"
#include "platform/RegularFile.h"

#include <set>

namespace qm {

namespace {

// Why the picture cannot go in any more, or "" when it still can.
QString reasonAgainst(const PdfPicture& picture)
{
    try {
        const RegularFile file(picture.path);
        const JpegForPdf now = inspectOpenedJpegForPdf(file, JpegCheck::Header);
        if (!now.header)
            return now.refusal;
        if (!samePicture(*now.header, picture.reducedFrom ? *picture.reducedFrom : picture.header))
            return QStringLiteral("changed since it was chosen");
        // Read through whatever the plan found: damage inside the data shows only so.
        return endOfImage(file, *now.header).damage;
    } catch (const FileReadError& error) {
        // A missing or non-regular file reads as gone, and any other read failure as unreadable.
        if (error.kind() == FileReadError::Kind::CannotOpen || error.kind() == FileReadError::Kind::NotRegular)
            return QStringLiteral("cannot be opened any more");
        return QStringLiteral("cannot be read any more");
    }
}

} // namespace

std::vector<PdfLeftOut> recheckPictures(const PdfDocument& document, const std::atomic<bool>* stop)
{
    std::vector<PdfLeftOut> leftOut;
    std::set<int> seen;
    for (const PdfPage& page : document.pages)
        for (const PdfDraw& draw : page.draws) {
            // A picture drawn on several pages is checked only at its first draw, so each picture
            // appears in the result at most once, in first-draw order.
            if (!seen.insert(draw.picture).second)
                continue;
            // With a null stop the check never cancels, and stop is looked at only between
            // pictures.
            if (stop && stop->load(std::memory_order_relaxed))
                throw PdfCancelled();
            const QString reason = reasonAgainst(document.pictures.at(static_cast<size_t>(draw.picture)));
            if (!reason.isEmpty())
                leftOut.push_back(PdfLeftOut{draw.picture, reason});
        }
    return leftOut;
}

} // namespace qm
