#pragma once
// The page layouts of photo printing: a frame size and the most frames a page holds, and where the
// frames of a layout stand on a given sheet. Pure arithmetic in points, PDF coordinates (y upwards,
// so a QRectF's top() is its lower edge here).
#include "photoprint/Paper.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace qm {

enum class LayoutKind {
    FullPage,
    Photo20x25,
    Photo8x10,
    Photo13x18,
    Photo5x7,
    Photo10x15,
    Photo4x6,
    Photo9x13,
    Photo3_5x5,
    Wallet,
    IdPhoto35x45,
    IdPhoto2x2,
    Custom,
    ContactSheet
};

struct PageLayout {
    LayoutKind kind;
    QString name;    // as the wizard shows it
    QString keyword; // as the command line takes it
    QSizeF frame;    // portrait, in points; empty for the full page and the contact sheet
    int perPage;
    // Above 0: the frames stand exactly this far apart, and as many fit as leave room for it.
    double gap = 0;
};

// ID photos and custom sizes: as many frames as fit on a page.
inline constexpr int AsManyAsFit = 1000;
// The space between ID photos, to cut them apart.
inline constexpr double IdPhotoGapPt = 2 * pointsPerMm;

// Every layout, in the order the wizard shows them.
const std::vector<PageLayout>& pageLayouts();

// The layout of that keyword or name (letter case ignored), or none.
std::optional<PageLayout> layoutNamed(const QString& name);

// The same print size in the paper's unit (4 x 6 in for 10 x 15 cm on Letter, and back), or the
// layout itself when it has no such twin.
PageLayout layoutInUnitOf(const PageLayout& layout, const Paper& paper);

// Frames of a size of the user's own, in points: as many as fit, with the gap of ID photos.
PageLayout customLayout(QSizeF frame);

// A frame size as "WxHmm", "WxHcm" or "WxHin" (a decimal point allowed; letter case ignored), in
// points; none when it is no such size or a side is not above 0 and at most 2 m.
std::optional<QSizeF> frameSizeNamed(const QString& text);

// A length as "5mm", "0.5cm" or "0.25in", in points; none when it is no such length or above 2 m.
std::optional<double> lengthNamed(const QString& text);

// One place for a picture: its frame and, on a contact sheet, the strip for its name below it.
struct FrameSlot {
    QRectF frame;
    QRectF caption; // empty when the layout shows no names
};

// The frames of one page, in filling order: left to right, top to bottom. As many as fit within
// the printable area, up to the layout's count, in a centred grid; the frames stand turned by a
// quarter when that fits more. Empty when not one frame fits: the layout is not offered then.
std::vector<FrameSlot> framesOnSheet(const PageLayout& layout, const Sheet& sheet);

// The space between two frames of a grid, when the sheet leaves room for it.
inline constexpr double FrameGapPt = 3 * pointsPerMm;
// The height of the name strip under each picture of a contact sheet.
inline constexpr double CaptionStripPt = 10.0;

} // namespace qm
