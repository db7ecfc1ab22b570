#include "photoprint/Paper.h"

#include <QPageSize>

namespace qm {

namespace {

QSizeF standard(QPageSize::PageSizeId id) { return QPageSize(id).size(QPageSize::Point); }

QSizeF millimetres(double width, double height) { return QSizeF(width * pointsPerMm, height * pointsPerMm); }

} // namespace

const std::vector<Paper>& papers()
{
    static const std::vector<Paper> all = {
        {QStringLiteral("A4"), standard(QPageSize::A4)},       {QStringLiteral("Letter"), standard(QPageSize::Letter)},
        {QStringLiteral("Legal"), standard(QPageSize::Legal)}, {QStringLiteral("A3"), standard(QPageSize::A3)},
        {QStringLiteral("A5"), standard(QPageSize::A5)},       {QStringLiteral("10 x 15 cm"), millimetres(100, 150)},
        {QStringLiteral("13 x 18 cm"), millimetres(130, 180)},
    };
    return all;
}

std::optional<Paper> paperNamed(const QString& name)
{
    const QString wanted = QString(name).remove(QLatin1Char(' '));
    for (const Paper& paper : papers())
        if (QString(paper.name).remove(QLatin1Char(' ')).compare(wanted, Qt::CaseInsensitive) == 0)
            return paper;
    return std::nullopt;
}

Paper defaultPaper(const QLocale& locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? *paperNamed(QStringLiteral("Letter"))
                                                                   : *paperNamed(QStringLiteral("A4"));
}

Sheet sheetFor(const Paper& paper, bool landscape, double marginPt)
{
    const QSizeF size = landscape ? paper.size.transposed() : paper.size;
    return Sheet{size, QRectF(QPointF(marginPt, marginPt), size - QSizeF(2 * marginPt, 2 * marginPt))};
}

} // namespace qm
