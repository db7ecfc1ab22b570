#pragma once
// How the wizard writes sizes: a file's size in one unit system and one rounding everywhere, and
// a printer's paper by its name with its size.
#include <QSizeF>
#include <QString>

namespace qm {

// Decimal units (kB, MB, GB, as file managers count) to three figures: "850 kB", "2.02 GB".
QString fileSizeText(qint64 bytes);

// A printer's paper as the wizard lists it: the printer's name for it, its common name before a
// name that is only a size ("A6 (105 x 148 mm)"), and ", borderless" when the printer takes it
// only without margins. sizePt is portrait, in points.
QString printerPaperName(const QString& label, QSizeF sizePt, bool onlyBorderless);

} // namespace qm
