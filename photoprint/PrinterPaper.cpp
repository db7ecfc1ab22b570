#include "photoprint/PrinterPaper.h"

#include "photoprint/SizeText.h"

#include <algorithm>
#include <cstdlib>

namespace qm {

namespace {

// Hundredths of a millimetre to points.
double points(int hundredths) { return hundredths / 100.0 * pointsPerMm; }

bool sameSize(const PrinterMedia& a, const PrinterMedia& b)
{
    constexpr int Tolerance = 50;
    return std::abs(a.width - b.width) <= Tolerance && std::abs(a.length - b.length) <= Tolerance;
}

bool isBorderless(const PrinterMedia& m) { return m.left == 0 && m.bottom == 0 && m.right == 0 && m.top == 0; }

} // namespace

std::vector<Paper> papersOfPrinter(const PrinterPapers& printer)
{
    // Each size's first variant with margins stands for the paper; a variant without is its
    // borderless form.
    std::vector<std::vector<const PrinterMedia*>> sizes;
    for (const PrinterMedia& m : printer.media) {
        if (m.width <= 0 || m.length <= 0)
            continue;
        auto found = sizes.begin();
        while (found != sizes.end() && !sameSize(*found->front(), m))
            ++found;
        if (found == sizes.end())
            sizes.push_back({&m});
        else
            found->push_back(&m);
    }
    std::vector<Paper> papers;
    for (const std::vector<const PrinterMedia*>& variants : sizes) {
        const PrinterMedia* bordered = nullptr;
        const PrinterMedia* borderless = nullptr;
        bool isDefault = false;
        for (const PrinterMedia* m : variants) {
            const PrinterMedia*& kind = isBorderless(*m) ? borderless : bordered;
            if (!kind)
                kind = m;
            isDefault = isDefault || m->name == printer.defaultMedia;
        }
        const PrinterMedia& main = bordered ? *bordered : *borderless;
        Paper paper;
        paper.name = printerPaperName(
            main.label.isEmpty() ? main.name : main.label,
            QSizeF(points(std::min(main.width, main.length)), points(std::max(main.width, main.length))), !bordered);
        paper.size = QSizeF(points(main.width), points(main.length));
        paper.margins = QMarginsF(points(main.left), points(main.top), points(main.right), points(main.bottom));
        // Every paper here is portrait. A size fed long edge first is turned; which way the printer
        // turns it is not said, so its widest margin stands on every side.
        if (main.width > main.length) {
            paper.size.transpose();
            const double widest =
                std::max({paper.margins.left(), paper.margins.top(), paper.margins.right(), paper.margins.bottom()});
            paper.margins = QMarginsF(widest, widest, widest, widest);
        }
        paper.media = main.name;
        paper.borderless = borderless != nullptr;
        paper.borderlessMedia = borderless ? borderless->name : QString();
        if (isDefault)
            papers.insert(papers.begin(), paper);
        else
            papers.push_back(paper);
    }
    return papers;
}

} // namespace qm
