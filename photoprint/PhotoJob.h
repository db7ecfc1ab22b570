#pragma once
// Plans the pages of a photo print: which pictures can go in, how often, on which pages, in which
// frames and how they stand there. The result is a document for the PDF writer and the pictures
// that were refused, each with its reason.
#include "pdf/PdfDocument.h"
#include "photoprint/PageLayout.h"
#include "photoprint/Paper.h"
#include "photoprint/Placement.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace qm {

// What is printed under each picture of a layout other than the contact sheet, which always
// shows the file names.
enum class CaptionChoice { None, FileName, DateTaken };

// The pictures of a contact sheet: copies made for the sheet at ContactSheetDpi, or the files as
// they are.
enum class ContactPictures { Small, Full };
inline constexpr double ContactSheetDpi = 300;

struct PhotoJobOptions {
    Paper paper;
    bool landscape = false; // ignored by the full page layout, whose pages follow each picture
    PageLayout layout = pageLayouts().front();
    PlacementOptions placement;
    int copies = 1; // of each picture, in a row: 1 .. 99
    QString title;
    MarginChoice margins = MarginChoice::Printer;
    double customMarginPt = DefaultMarginPt; // on every side, with MarginChoice::Custom
    bool cutGuides = false;                  // lines to cut along, on layouts of several frames
    CaptionChoice captions = CaptionChoice::None;
    ContactPictures contactPictures = ContactPictures::Small;
    // Per picture (by path, so every copy the same): which part fills its frames when filling.
    std::map<QByteArray, Framing> framing;
};

// The margins the options choose on their paper, portrait.
QMarginsF marginsOf(const PhotoJobOptions& options);

// The caption choice of that keyword ("none", "name", "date"), or none; and back.
std::optional<CaptionChoice> captionChoiceNamed(const QString& keyword);
QString captionChoiceKeyword(CaptionChoice choice);

struct RefusedPicture {
    QByteArray path;
    QString reason;
};

struct PhotoJob {
    PdfDocument document;
    std::vector<RefusedPicture> refused;
};

inline constexpr int MaxCopies = 99;

// Reads every picture's header (paths as bytes) and lays the accepted ones out in list order.
PhotoJob planPhotoJob(const std::vector<QByteArray>& paths, const PhotoJobOptions& options);

// The same for pictures already inspected, in list order; nothing is read.
PdfDocument layOutPictures(const std::vector<PdfPicture>& pictures, const PhotoJobOptions& options);

} // namespace qm
