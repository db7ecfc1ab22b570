#pragma once
// The common paper sizes by name, in whole points as PostScript and PDF give them (1/72 inch,
// portrait), for the built-in papers and for naming a printer's paper that has only its size.
#include <QSizeF>
#include <QString>

#include <span>

namespace qm {

struct StandardPaper {
    const char* name;
    double width; // points
    double height;
};

std::span<const StandardPaper> standardPapers();

// The size of the paper of that name (as the table spells it); an empty size for none.
QSizeF standardPaperSize(const char* name);

// The name of the common paper within 3 points of that size in the same orientation; empty for none.
QString standardPaperName(QSizeF sizePt);

} // namespace qm
