/*
 * Holds the table of print layouts and the arithmetic that places their frames on a sheet. Lookups
 * turn keywords, wizard names and typed sizes into a PageLayout, and layoutInUnitOf swaps a print
 * size for its twin in the paper's unit. framesOnSheet handles the full page and the contact
 * sheet, and otherwise counts the frames that fit upright and turned. It keeps the way that uses
 * more frames up to perPage, narrows the grid to the fewest cells, and centres it in the printable
 * area.
 */
#include "photoprint/PageLayout.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

QSizeF inches(double width, double height) { return QSizeF(width * 72.0, height * 72.0); }
QSizeF millimetres(double width, double height) { return QSizeF(width * pointsPerMm, height * pointsPerMm); }

// How many frames fit into a length with exactly gap between them.
int fittingWithGap(double space, double frame, double gap)
{
    // Gaps fall only between frames, so n frames need n*frame + (n-1)*gap, which gives n <= (space
    // + gap)/(frame + gap). E.g. 100 pt, 30 pt frames and a 5 pt gap give 105/35 = 3 frames. The
    // 1e-9 keeps an exact fit from flooring to one less.
    return frame > 0 ? static_cast<int>(std::floor((space + gap) / (frame + gap) + 1e-9)) : 0;
}

// How many whole frames of one length fit into another; a hair of rounding never loses a frame.
int fitting(double space, double frame) { return frame > 0 ? static_cast<int>(std::floor(space / frame + 1e-9)) : 0; }

// The smallest grid of at most maxColumns x maxRows cells that holds n, the squarer one on a tie.
std::pair<int, int> gridFor(int n, int maxColumns, int maxRows)
{
    // Starting from the full grid keeps it when no other column count holds n within maxRows.
    std::pair<int, int> best{maxColumns, maxRows};
    for (int columns = 1; columns <= maxColumns; ++columns) {
        const int rows = (n + columns - 1) / columns;
        if (rows > maxRows)
            continue;
        const int cells = columns * rows, bestCells = best.first * best.second;
        // E.g. 4 frames where 4 x 2 fit: 2 x 2 and 4 x 1 both take 4 cells, and the tie goes to
        // the squarer 2 x 2.
        if (cells < bestCells || (cells == bestCells && std::abs(columns - rows) < std::abs(best.first - best.second)))
            best = {columns, rows};
    }
    return best;
}

// Cells of a columns x rows grid of the given cell size, centred in area, spaced by at most the gap.
std::vector<QRectF> centredGrid(const QRectF& area, QSizeF cell, int columns, int rows, int count, double gap)
{
    // The gap shrinks to what the area leaves, so a grid counted without gaps still fits; a single
    // column or row needs none.
    const double gapX = columns > 1 ? std::min(gap, (area.width() - columns * cell.width()) / (columns - 1)) : 0;
    const double gapY = rows > 1 ? std::min(gap, (area.height() - rows * cell.height()) / (rows - 1)) : 0;
    const double blockW = columns * cell.width() + (columns - 1) * gapX;
    const double blockH = rows * cell.height() + (rows - 1) * gapY;
    const double left = area.left() + (area.width() - blockW) / 2;
    const double top = area.top() + (area.height() + blockH) / 2; // PDF: the top edge has the larger y
    std::vector<QRectF> cells;
    for (int i = 0; i < count; ++i) {
        // Cells fill row by row, so a part-filled last row holds its cells from the left.
        const int column = i % columns, row = i / columns;
        const double x = left + column * (cell.width() + gapX);
        const double y = top - (row + 1) * cell.height() - row * gapY;
        cells.emplace_back(x, y, cell.width(), cell.height());
    }
    return cells;
}

std::vector<FrameSlot> contactSheet(const Sheet& sheet)
{
    // A fixed 5 x 7 grid split evenly over the printable area, neither centred nor turned.
    constexpr int Columns = 5, Rows = 7;
    constexpr double Padding = 2.0;
    const QRectF area = sheet.printable;
    const QSizeF cell(area.width() / Columns, area.height() / Rows);
    std::vector<FrameSlot> slots;
    for (int i = 0; i < Columns * Rows; ++i) {
        const double x = area.left() + (i % Columns) * cell.width();
        const double y = area.bottom() - (i / Columns + 1) * cell.height();
        // The frame sits above its cell's caption strip, inset by Padding at the sides and top.
        // E.g. a 100 x 100 pt cell gives a frame 96 wide and 100 - 10 - 2 = 88 high.
        const QRectF frame(x + Padding, y + CaptionStripPt, cell.width() - 2 * Padding,
                           cell.height() - CaptionStripPt - Padding);
        // Cells too small for a frame make the whole sheet offer none rather than a part.
        if (frame.width() <= 0 || frame.height() <= 0)
            return {};
        slots.push_back(FrameSlot{frame, QRectF(x, y, cell.width(), CaptionStripPt)});
    }
    return slots;
}

} // namespace

const std::vector<PageLayout>& pageLayouts()
{
    // Sizes are stored portrait; framesOnSheet turns them when that fits more.
    static const std::vector<PageLayout> all = {
        {LayoutKind::FullPage, QStringLiteral("Full page photo"), QStringLiteral("full"), QSizeF(), 1},
        {LayoutKind::Photo20x25, QStringLiteral("20 x 25 cm"), QStringLiteral("20x25"), millimetres(200, 250), 1},
        {LayoutKind::Photo8x10, QStringLiteral("8 x 10 in"), QStringLiteral("8x10"), inches(8, 10), 1},
        {LayoutKind::Photo13x18, QStringLiteral("13 x 18 cm"), QStringLiteral("13x18"), millimetres(130, 180), 2},
        {LayoutKind::Photo5x7, QStringLiteral("5 x 7 in"), QStringLiteral("5x7"), inches(5, 7), 2},
        {LayoutKind::Photo10x15, QStringLiteral("10 x 15 cm"), QStringLiteral("10x15"), millimetres(100, 150), 2},
        {LayoutKind::Photo4x6, QStringLiteral("4 x 6 in"), QStringLiteral("4x6"), inches(4, 6), 2},
        {LayoutKind::Photo9x13, QStringLiteral("9 x 13 cm"), QStringLiteral("9x13"), millimetres(90, 130), 4},
        {LayoutKind::Photo3_5x5, QStringLiteral("3.5 x 5 in"), QStringLiteral("3.5x5"), inches(3.5, 5), 4},
        {LayoutKind::Wallet, QStringLiteral("Wallet (6 x 8 cm, 2.5 x 3.25 in)"), QStringLiteral("wallet"),
         inches(2.5, 3.25), 9},
        {LayoutKind::IdPhoto35x45, QStringLiteral("ID photo 35 x 45 mm"), QStringLiteral("id-35x45"),
         millimetres(35, 45), AsManyAsFit, IdPhotoGapPt},
        {LayoutKind::IdPhoto2x2, QStringLiteral("ID photo 2 x 2 in"), QStringLiteral("id-2x2"), inches(2, 2),
         AsManyAsFit, IdPhotoGapPt},
        {LayoutKind::ContactSheet, QStringLiteral("Contact sheet"), QStringLiteral("contact"), QSizeF(), 35},
    };
    return all;
}

std::optional<PageLayout> layoutNamed(const QString& name)
{
    for (const PageLayout& layout : pageLayouts())
        if (layout.keyword.compare(name, Qt::CaseInsensitive) == 0 ||
            layout.name.compare(name, Qt::CaseInsensitive) == 0)
            return layout;
    return std::nullopt;
}

PageLayout layoutInUnitOf(const PageLayout& layout, const Paper& paper)
{
    // Each print size in centimetres beside its usual size in inches.
    static const std::pair<LayoutKind, LayoutKind> twins[] = {{LayoutKind::Photo20x25, LayoutKind::Photo8x10},
                                                              {LayoutKind::Photo13x18, LayoutKind::Photo5x7},
                                                              {LayoutKind::Photo10x15, LayoutKind::Photo4x6},
                                                              {LayoutKind::Photo9x13, LayoutKind::Photo3_5x5}};
    const bool inches = paperInInches(paper);
    for (const auto& [metric, imperial] : twins) {
        // E.g. 10 x 15 cm on a paper in inches gives 4 x 6 in, and 4 x 6 in on a metric paper
        // gives 10 x 15 cm; a layout outside the twins is returned as it stands.
        const LayoutKind wanted = inches ? imperial : metric;
        if (layout.kind == metric || layout.kind == imperial)
            for (const PageLayout& candidate : pageLayouts())
                if (candidate.kind == wanted)
                    return candidate;
    }
    return layout;
}

PageLayout customLayout(QSizeF frame)
{
    // At most four significant digits, so a size that began as 89 mm shows as 89 after the round
    // trip through points.
    const auto mm = [](double points) { return QString::number(points / pointsPerMm, 'g', 4); };
    return PageLayout{LayoutKind::Custom,
                      QStringLiteral("%1 x %2 mm").arg(mm(frame.width()), mm(frame.height())),
                      QStringLiteral("custom"),
                      frame,
                      AsManyAsFit,
                      IdPhotoGapPt};
}

namespace {

// Points per unit of "mm", "cm" or "in" (any letter case).
double pointsPerUnit(const QString& unit)
{
    const QString u = unit.toLower();
    // Anything but in or cm counts as millimetres; the patterns admit only these three units.
    return u == QLatin1String("in") ? 72.0 : u == QLatin1String("cm") ? 10 * pointsPerMm : pointsPerMm;
}

// The upper bound both parsers accept: 2000 mm, about 5669 pt.
constexpr double LargestLength = 2000 * pointsPerMm;

} // namespace

std::optional<QSizeF> frameSizeNamed(const QString& text)
{
    // Either x or the multiplication sign separates the sides. A number needs digits before any
    // decimal point, so ".5" is refused.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*[x×]\\s*(\\d+(?:\\.\\d+)?)\\s*(mm|cm|in)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const double scale = pointsPerUnit(match.captured(3));
    const QSizeF size(match.captured(1).toDouble() * scale, match.captured(2).toDouble() * scale);
    // The pattern admits no sign, so only a typed 0 fails the lower bound: "0x10mm" matches yet is
    // refused.
    if (size.width() <= 0 || size.height() <= 0 || size.width() > LargestLength || size.height() > LargestLength)
        return std::nullopt;
    return size;
}

std::optional<double> lengthNamed(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*(mm|cm|in)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const double length = match.captured(1).toDouble() * pointsPerUnit(match.captured(2));
    // Unlike a frame side, a length of 0 is accepted.
    if (length > LargestLength)
        return std::nullopt;
    return length;
}

std::vector<FrameSlot> framesOnSheet(const PageLayout& layout, const Sheet& sheet)
{
    const QRectF area = sheet.printable;
    if (area.width() <= 0 || area.height() <= 0)
        return {};
    if (layout.kind == LayoutKind::FullPage)
        return {FrameSlot{area, QRectF()}};
    if (layout.kind == LayoutKind::ContactSheet)
        return contactSheet(sheet);
    // Upright frames first; turned ones only when they fit more.
    const auto fit = [&layout](double space, double frame) {
        return layout.gap > 0 ? fittingWithGap(space, frame, layout.gap) : fitting(space, frame);
    };
    QSizeF frame = layout.frame;
    // E.g. 4 x 6 in (288 x 432 pt) on a 567 x 813 pt area: upright fits 1 x 1 = 1, but turned it
    // fits 567/432 → 1 column and 813/288 → 2 rows, so the frames turn and two fit.
    int columns = fit(area.width(), frame.width()), rows = fit(area.height(), frame.height());
    const int turnedColumns = fit(area.width(), frame.height()), turnedRows = fit(area.height(), frame.width());
    // Both counts are capped at perPage, so frames turn only when that adds frames that get used;
    // on a tie they stay upright.
    if (std::min(turnedColumns * turnedRows, layout.perPage) > std::min(columns * rows, layout.perPage)) {
        frame = frame.transposed();
        columns = turnedColumns;
        rows = turnedRows;
    }
    const int count = std::min(columns * rows, layout.perPage);
    if (count == 0)
        return {};
    // E.g. 2 frames where 2 x 3 fit take the 1 x 2 grid: it has the fewest cells and wins the tie
    // with 2 x 1 by coming first.
    const auto [gridColumns, gridRows] = gridFor(count, columns, rows);
    std::vector<FrameSlot> slots;
    for (const QRectF& cell :
         centredGrid(area, frame, gridColumns, gridRows, count, layout.gap > 0 ? layout.gap : FrameGapPt))
        slots.push_back(FrameSlot{cell, QRectF()});
    return slots;
}

} // namespace qm
