#pragma once
// The paper sizes photos are laid out on, and the printable area a printer leaves of them. Sizes are
// in points (1/72 inch), portrait (width below height) unless turned.
#include <QLocale>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace qm {

// The built-in PDF printer's margin on every side: a quarter of an inch.
inline constexpr double DefaultMarginPt = 18.0;

inline constexpr double pointsPerMm = 72.0 / 25.4;

struct Paper {
    QString name; // as the user picks it, e.g. "A4" or "10 x 15 cm"
    QSizeF size;  // portrait, in points
    // What the printer cannot print on at each edge of the portrait sheet, in points.
    QMarginsF margins{DefaultMarginPt, DefaultMarginPt, DefaultMarginPt, DefaultMarginPt};
    // The printer's name for the paper (a PWG media name such as "iso_a4_210x297mm", which ends in
    // its unit), and for its borderless variant; borderless is false when the printer has none.
    QString media;
    bool borderless = true;
    QString borderlessMedia;
};

// The built-in PDF printer's papers, in the order the user sees them.
const std::vector<Paper>& papers();

// The paper of that name (letter case and spaces ignored) among papers, or none.
std::optional<Paper> paperNamed(const QString& name, const std::vector<Paper>& among = papers());

// Letter where the locale measures in inches, A4 elsewhere.
Paper defaultPaper(const QLocale& locale);

// The paper the environment's LC_PAPER names, when it names one of ours; else the locale's.
Paper defaultPaperOfEnvironment(const QLocale& locale);

// Whether the paper is measured in inches (Letter, 4 x 6 in) rather than millimetres.
bool paperInInches(const Paper& paper);

// How much of the paper's edge is left blank.
enum class MarginChoice { Printer, Borderless, Custom };

// The margin choice of that keyword ("printer", "borderless", "custom"), or none; and back.
std::optional<MarginChoice> marginChoiceNamed(const QString& keyword);
QString marginChoiceKeyword(MarginChoice choice);

// The margins of that choice on the paper (custom: customPt on every side), portrait.
QMarginsF marginsFor(const Paper& paper, MarginChoice choice, double customPt);

// One sheet as it is printed: its size (turned when landscape) and the area within its margins, in
// PDF coordinates (origin bottom left, y upwards).
struct Sheet {
    QSizeF size;
    QRectF printable;
};

// margins are the portrait sheet's; a landscape sheet is the portrait one turned a quarter
// anticlockwise, as printers turn landscape pages, so its margins turn with it.
Sheet sheetFor(const Paper& paper, bool landscape, const QMarginsF& margins);
// Within the paper's own (printer's) margins.
Sheet sheetFor(const Paper& paper, bool landscape);

} // namespace qm
