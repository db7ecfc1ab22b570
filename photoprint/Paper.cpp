#include "photoprint/Paper.h"

#include <QPageSize>

#include <clocale>
#include <cmath>
#include <langinfo.h>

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

Paper defaultPaperOfEnvironment(const QLocale& locale)
{
    // The C library knows the paper of LC_PAPER (or LC_ALL) in millimetres; a locale it does not
    // have installed tells nothing.
    if (std::setlocale(LC_PAPER, "")) {
        const auto width = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
        const auto height = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
        for (const Paper& paper : papers())
            if (std::abs(paper.size.width() / pointsPerMm - width) < 1.5 &&
                std::abs(paper.size.height() / pointsPerMm - height) < 1.5)
                return paper;
    }
    return defaultPaper(locale);
}

Sheet sheetFor(const Paper& paper, bool landscape, double marginPt)
{
    const QSizeF size = landscape ? paper.size.transposed() : paper.size;
    return Sheet{size, QRectF(QPointF(marginPt, marginPt), size - QSizeF(2 * marginPt, 2 * marginPt))};
}

} // namespace qm
