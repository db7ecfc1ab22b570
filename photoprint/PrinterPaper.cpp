#include "photoprint/PrinterPaper.h"

#include "photoprint/SizeText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <iterator>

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

// Sides in millimetres, short edge first; a paper within 1.5 mm of one is that size.
struct SizeMm {
    double shortEdge, longEdge;
};

// 3.5 x 5 in, 9 x 13 cm, 10 x 15 cm, 4 x 6 in, 5 x 7 in, 13 x 18 cm, 15 x 20 cm, 6 x 8 in, 20 x 25 cm,
// 8 x 10 in, and the square 10 x 10 cm and 5 x 5 in.
constexpr SizeMm PhotoSizes[] = {{88.9, 127}, {90, 130},      {100, 150}, {101.6, 152.4}, {127, 177.8}, {130, 180},
                                 {150, 200},  {152.4, 203.2}, {200, 250}, {203.2, 254},   {100, 100},   {127, 127}};
// A4, Letter, Legal, A3, A5, Executive, B5 (ISO and JIS), Tabloid: in the order they are listed.
constexpr SizeMm OfficeSizes[] = {{210, 297},     {215.9, 279.4}, {215.9, 355.6}, {297, 420},    {148, 210},
                                  {184.2, 266.7}, {176, 250},     {182, 257},     {279.4, 431.8}};

bool isSize(const Paper& paper, const SizeMm& size)
{
    constexpr double Tolerance = 1.5;
    const double shortEdge = std::min(paper.size.width(), paper.size.height()) / pointsPerMm;
    const double longEdge = std::max(paper.size.width(), paper.size.height()) / pointsPerMm;
    return std::abs(shortEdge - size.shortEdge) <= Tolerance && std::abs(longEdge - size.longEdge) <= Tolerance;
}

bool isEnvelope(const Paper& paper)
{
    // The PWG names of envelopes (C4 to C7, DL, US #10, Monarch, Chou, Kaku...), or a name that says so.
    static const QRegularExpression envelopeMedia(
        QStringLiteral("^(iso_(c\\d|c6c5|dl)_|na_(number-|monarch|personal|a2_|c5_)|jpn_(chou|kaku|you)|prc_\\d|"
                       "om_italian|env)"));
    return envelopeMedia.match(paper.media).hasMatch() ||
           paper.name.contains(QLatin1String("envelope"), Qt::CaseInsensitive) ||
           paper.media.contains(QLatin1String("envelope"), Qt::CaseInsensitive);
}

} // namespace

std::vector<Paper> inChoosingOrder(std::vector<Paper> papers)
{
    const auto rank = [](const Paper& paper) -> std::pair<int, double> {
        const double area = paper.size.width() * paper.size.height();
        if (isEnvelope(paper))
            return {3, area};
        for (const SizeMm& photo : PhotoSizes)
            if (isSize(paper, photo))
                return {0, area};
        for (size_t i = 0; i < std::size(OfficeSizes); ++i)
            if (isSize(paper, OfficeSizes[i]))
                return {1, static_cast<double>(i)};
        return {2, area};
    };
    std::stable_sort(papers.begin(), papers.end(),
                     [&rank](const Paper& a, const Paper& b) { return rank(a) < rank(b); });
    return papers;
}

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
