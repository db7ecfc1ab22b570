#pragma once
// The paper sizes photos are laid out on, and the printable area a printer leaves of them. Sizes are
// in points (1/72 inch), portrait (width below height) unless turned.
#include <QLocale>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace qm {

struct Paper {
    QString name; // as the user picks it, e.g. "A4" or "10 x 15 cm"
    QSizeF size;  // portrait, in points
};

// Every paper the layouts are offered on, in the order the user sees them.
const std::vector<Paper>& papers();

// The paper of that name (letter case ignored), or none.
std::optional<Paper> paperNamed(const QString& name);

// Letter where the locale measures in inches, A4 elsewhere.
Paper defaultPaper(const QLocale& locale);

// The paper the environment's LC_PAPER names, when it names one of ours; else the locale's.
Paper defaultPaperOfEnvironment(const QLocale& locale);

// The built-in PDF printer's margin on every side: a quarter of an inch.
inline constexpr double DefaultMarginPt = 18.0;

inline constexpr double pointsPerMm = 72.0 / 25.4;

// One sheet as it is printed: its size (turned when landscape) and the area within its margins, in
// PDF coordinates (origin bottom left, y upwards).
struct Sheet {
    QSizeF size;
    QRectF printable;
};

Sheet sheetFor(const Paper& paper, bool landscape, double marginPt = DefaultMarginPt);

} // namespace qm
