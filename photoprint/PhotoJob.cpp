#include "photoprint/PhotoJob.h"

#include "pdf/JpegForPdf.h"
#include "photoprint/CaptionStrip.h"
#include "photoprint/CutGuides.h"

#include <QLineF>
#include <QLocale>

#include <algorithm>

namespace qm {

namespace {

constexpr double CaptionSize = 6.0;

QString fileNameOf(const QByteArray& path) { return captionOfFileName(path.mid(path.lastIndexOf('/') + 1)); }

PdfDraw drawIn(int picture, const JpegHeader& header, const QRectF& frame, const PlacementOptions& options,
               const Framing& framing = {})
{
    const Placement placement = placePicture(header.width, header.height, header.orientation, frame, options, framing);
    PdfDraw draw{picture, placement.matrix, std::nullopt};
    if (placement.clipped)
        draw.clip = placement.clip;
    return draw;
}

PdfText captionIn(const QRectF& strip, const QString& text)
{
    const double room = strip.width() - 4;
    CaptionText fitted = fitCaption(text, CaptionSize, room);
    const double width = fitted.width * CaptionSize;
    return PdfText{QPointF(strip.center().x() - width / 2, strip.top() + 3), CaptionSize, std::move(fitted), text,
                   room};
}

// The day the picture was taken, in the locale's short form; the file's day when the camera wrote
// none.
QString dateCaption(const PdfPicture& picture)
{
    QDate day = picture.header.taken.date();
    // Any time the file system can keep, before 1970 or after 2262 as well.
    if (!day.isValid() && picture.stamp.size >= 0)
        day = QDateTime::fromSecsSinceEpoch(picture.stamp.modifiedSeconds).date();
    return day.isValid() ? QLocale().toString(day, QLocale::ShortFormat) : QString();
}

QString captionOf(const PdfPicture& picture, CaptionChoice choice)
{
    return choice == CaptionChoice::DateTaken ? dateCaption(picture) : fileNameOf(picture.path);
}

// A frame with the caption strip taken off its bottom, and the strip.
std::pair<QRectF, QRectF> withCaptionStrip(const QRectF& frame)
{
    // PDF coordinates: top() is the lower edge.
    return {QRectF(frame.left(), frame.top() + CaptionStripPt, frame.width(), frame.height() - CaptionStripPt),
            QRectF(frame.left(), frame.top(), frame.width(), CaptionStripPt)};
}

} // namespace

QMarginsF marginsOf(const PhotoJobOptions& options)
{
    return marginsFor(options.paper, options.margins, options.customMarginPt);
}

namespace {

// The pictures of a contact sheet laid out as they are, then each whose frames want fewer pixels
// than it has replaced by a copy of that many, and laid out again: the frames stay, the copies
// stand where the pictures stood.
PdfDocument withSmallCopies(const std::vector<PdfPicture>& pictures, PhotoJobOptions options)
{
    options.contactPictures = ContactPictures::Full;
    const PdfDocument full = layOutPictures(pictures, options);
    std::vector<PdfPicture> copies = pictures;
    std::vector<bool> seen(pictures.size());
    for (const PdfPage& page : full.pages)
        for (const PdfDraw& draw : page.draws) {
            const auto index = static_cast<size_t>(draw.picture);
            if (seen[index])
                continue;
            seen[index] = true;
            // The stored picture's sides on the page, in points, and the pixels they want.
            const Affine& m = draw.matrix;
            const double across = QLineF(m.map(QPointF(0, 0)), m.map(QPointF(1, 0))).length();
            const double down = QLineF(m.map(QPointF(0, 0)), m.map(QPointF(0, 1))).length();
            const int width = std::max(1, qRound(across * ContactSheetDpi / 72.0));
            const int height = std::max(1, qRound(down * ContactSheetDpi / 72.0));
            const JpegHeader& source = pictures[index].header;
            if (width >= source.width || height >= source.height)
                continue; // no bigger than the copy would be: it goes in as it is
            const bool turned = source.orientation >= 5 && source.orientation <= 8;
            JpegHeader copy;
            copy.width = turned ? height : width;
            copy.height = turned ? width : height;
            copy.components = 3;
            copy.samplePrecision = 8;
            copy.orientation = 1;
            copy.taken = source.taken;
            copies[index].header = copy;
            copies[index].reducedFrom = source;
        }
    return layOutPictures(copies, options);
}

} // namespace

namespace {

PdfDocument layOutFrames(const std::vector<PdfPicture>& pictures, const PhotoJobOptions& options)
{
    PdfDocument document;
    document.title = options.title;
    document.pictures = pictures;
    const int copies = std::clamp(options.copies, 1, MaxCopies);
    std::vector<int> order;
    for (int p = 0; p < static_cast<int>(pictures.size()); ++p)
        order.insert(order.end(), static_cast<size_t>(copies), p);

    const QMarginsF margins = marginsOf(options);
    const auto framingOf = [&options](const PdfPicture& picture) {
        const auto found = options.framing.find(picture.path);
        return found == options.framing.end() ? Framing{} : found->second;
    };
    if (options.layout.kind == LayoutKind::FullPage) {
        // Each page takes its picture's shape, so the picture reads upright and still fills the sheet.
        for (const int p : order) {
            const PdfPicture& picture = pictures[static_cast<size_t>(p)];
            const JpegHeader& h = picture.header;
            const QSizeF upright = uprightSize(h.width, h.height, h.orientation);
            const Sheet sheet = sheetFor(options.paper, upright.width() > upright.height(), margins);
            // Margins that meet or cross, or leave less than the caption strip, leave no room: a
            // picture placed there would come out mirrored and off the page. No page is made then,
            // so that no picture is dropped unsaid.
            const bool captioned = options.captions != CaptionChoice::None;
            if (sheet.printable.isEmpty() || (captioned && sheet.printable.height() <= CaptionStripPt)) {
                document.pages.clear();
                return document;
            }
            PlacementOptions placement = options.placement;
            placement.turn = false;
            if (!captioned) {
                document.pages.push_back(
                    PdfPage{sheet.size, {drawIn(p, h, sheet.printable, placement, framingOf(picture))}, {}, {}});
                continue;
            }
            const auto [area, strip] = withCaptionStrip(sheet.printable);
            const PdfDraw draw = drawIn(p, h, area, placement, framingOf(picture));
            document.pages.push_back(
                PdfPage{sheet.size,
                        {draw},
                        {captionIn(captionStripUnder(strip, draw), captionOf(picture, options.captions))},
                        {}});
        }
        return document;
    }
    const Sheet sheet = sheetFor(options.paper, options.landscape, margins);
    const std::vector<FrameSlot> slots = framesOnSheet(options.layout, sheet);
    // A contact sheet is for finding pictures: each stands upright, whatever its cell's shape.
    PlacementOptions placement = options.placement;
    if (options.layout.kind == LayoutKind::ContactSheet)
        placement.turn = false;
    if (slots.empty())
        return document;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i % slots.size() == 0)
            document.pages.push_back(PdfPage{sheet.size, {}, {}, {}});
        const FrameSlot& slot = slots[i % slots.size()];
        const PdfPicture& picture = pictures[static_cast<size_t>(order[i])];
        // A caption stands right under its picture as drawn, at the same gap on every layout.
        if (!slot.caption.isEmpty()) {
            const PdfDraw draw = drawIn(order[i], picture.header, slot.frame, placement);
            document.pages.back().draws.push_back(draw);
            document.pages.back().texts.push_back(
                captionIn(captionStripUnder(slot.caption, draw), fileNameOf(picture.path)));
        } else if (options.captions != CaptionChoice::None) {
            const auto [area, strip] = withCaptionStrip(slot.frame);
            const PdfDraw draw = drawIn(order[i], picture.header, area, placement, framingOf(picture));
            document.pages.back().draws.push_back(draw);
            document.pages.back().texts.push_back(
                captionIn(captionStripUnder(strip, draw), captionOf(picture, options.captions)));
        } else {
            document.pages.back().draws.push_back(
                drawIn(order[i], picture.header, slot.frame, placement, framingOf(picture)));
        }
    }
    // Guides around the frames each page fills; a contact sheet is for finding, not for cutting.
    if (options.cutGuides && options.layout.kind != LayoutKind::ContactSheet)
        for (PdfPage& page : document.pages) {
            std::vector<QRectF> frames;
            for (size_t f = 0; f < page.draws.size(); ++f)
                frames.push_back(slots[f].frame);
            page.guides = cutGuides(frames, page.size);
            page.guideWidth = CutGuideWidthPt;
        }
    return document;
}

} // namespace

PdfDocument layOutPictures(const std::vector<PdfPicture>& pictures, const PhotoJobOptions& options)
{
    if (options.layout.kind == LayoutKind::ContactSheet && options.contactPictures == ContactPictures::Small)
        return withSmallCopies(pictures, options);
    PdfDocument document = layOutFrames(pictures, options);
    document.layOutAgain = [options](const std::vector<PdfPicture>& kept) { return layOutFrames(kept, options).pages; };
    return document;
}

QString captionChoiceKeyword(CaptionChoice choice)
{
    switch (choice) {
    case CaptionChoice::FileName:
        return QStringLiteral("name");
    case CaptionChoice::DateTaken:
        return QStringLiteral("date");
    case CaptionChoice::None:
        break;
    }
    return QStringLiteral("none");
}

std::optional<CaptionChoice> captionChoiceNamed(const QString& keyword)
{
    for (const CaptionChoice choice : {CaptionChoice::None, CaptionChoice::FileName, CaptionChoice::DateTaken})
        if (keyword == captionChoiceKeyword(choice))
            return choice;
    return std::nullopt;
}

PhotoJob planPhotoJob(const std::vector<QByteArray>& paths, const PhotoJobOptions& options)
{
    PhotoJob job;
    std::vector<PdfPicture> pictures;
    for (const QByteArray& path : paths) {
        JpegForPdf inspected = inspectJpegForPdf(path);
        if (inspected.header) {
            // Where the profile's chunks lie is read again as the picture is written; a plan of
            // many pictures keeps only their counts.
            inspected.header->icc = {};
            pictures.push_back(PdfPicture{
                path, std::move(*inspected.header), inspected.fileSize, inspected.dataLength, inspected.stamp, {}});
        } else {
            job.refused.push_back(RefusedPicture{path, inspected.refusal});
        }
    }
    job.document = layOutPictures(pictures, options);
    return job;
}

} // namespace qm
