#pragma once
// What the PDF writer writes: pictures (JPEG files embedded as they are), and pages that draw them
// and captions. Coordinates are PDF points, origin bottom left.
#include "jpeg/JpegHeader.h"
#include "pdf/Affine.h"
#include "pdf/CaptionText.h"
#include "platform/RegularFile.h"

#include <QByteArray>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

struct PdfPicture {
    QByteArray path; // read while the PDF is written
    JpegHeader header;
    qint64 fileSize = 0; // when it was inspected
    // Where its data ends, when the inspection read it through, and the file's stamp then: the
    // writer reads the data through again only when the stamp has changed.
    qint64 dataLength = 0;
    FileStamp stamp;
    // Set when the picture goes in as a smaller copy (see ReducedCopy) rather than its file's
    // bytes: header then describes the copy (its size upright, orientation 1, three components),
    // and this the file as inspected.
    std::optional<JpegHeader> reducedFrom;
};

// What a reduced copy is expected to take, for estimates before it is made: a photograph at
// quality 90 takes about this many bytes a pixel.
inline constexpr double ReducedCopyBytesPerPixel = 0.2;

struct PdfDraw {
    int picture = 0; // index into PdfDocument::pictures
    Affine matrix;   // the image's unit square onto the page
    std::optional<QRectF> clip;
};

struct PdfText {
    QPointF baseline; // where the line starts
    double size = 6;  // in points
    CaptionText caption;
    // What the caption says before it was fitted and the widest it may stand, in points, centred
    // where it stands: what the writer fits again should a font it uses be dropped. Without them
    // the caption's own text is shaped again, however wide it comes out.
    QString uncut;
    double room = 0;
};

struct PdfPage {
    QSizeF size;
    std::vector<PdfDraw> draws;
    std::vector<PdfText> texts;
    std::vector<QLineF> guides; // thin black lines to cut along
    double guideWidth = 0.25;   // in points
    // Everything the page draws is placed on it through this: the identity, or a quarter turn
    // that lays a landscape page's drawing onto a sheet in the paper's own feed orientation.
    Affine drawing{};
};

struct PdfDocument {
    QString title;
    std::vector<PdfPicture> pictures;
    std::vector<PdfPage> pages;
    // The pages laid out again as these were, for some of the pictures (in their order; draws index
    // into the vector given). Set by whoever planned the pages, so that a picture the writer has to
    // leave out leaves no empty page or frame; without it the writer only drops its draws.
    std::function<std::vector<PdfPage>(const std::vector<PdfPicture>&)> layOutAgain;
};

} // namespace qm
