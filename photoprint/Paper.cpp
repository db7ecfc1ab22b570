/*
 * Keeps the table of built-in papers and finds one by name, by locale or from the environment.
 * sheetFor turns a paper, margins and an orientation into the Sheet that layouts work in. For
 * landscape it transposes the size and moves each margin to the page side it lands on. All sizes
 * are in points.
 */
#include "photoprint/Paper.h"

#include "photoprint/StandardPapers.h"
#include "platform/LocalePaper.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// The built-in printer prints every paper within its default margins, or to the edges.
Paper builtIn(const char* name, QSizeF size, const char* media)
{
    Paper paper;
    paper.name = QString::fromLatin1(name);
    paper.size = size;
    paper.media = QString::fromLatin1(media);
    return paper;
}

Paper standard(const char* name, const char* media) { return builtIn(name, standardPaperSize(name), media); }

Paper millimetres(const char* name, double width, double height, const char* media)
{
    return builtIn(name, QSizeF(width * pointsPerMm, height * pointsPerMm), media);
}

Paper inches(const char* name, double width, double height, const char* media)
{
    return builtIn(name, QSizeF(width * 72.0, height * 72.0), media);
}

QString withoutSpaces(const QString& text) { return QString(text).remove(QLatin1Char(' ')); }

} // namespace

const std::vector<Paper>& papers()
{
    static const std::vector<Paper> all = {
        standard("A4", "iso_a4_210x297mm"),
        standard("Letter", "na_letter_8.5x11in"),
        standard("Legal", "na_legal_8.5x14in"),
        standard("A3", "iso_a3_297x420mm"),
        standard("A5", "iso_a5_148x210mm"),
        millimetres("9 x 13 cm", 90, 130, "custom_90x130mm_90x130mm"),
        millimetres("10 x 15 cm", 100, 150, "om_small-photo_100x150mm"),
        millimetres("13 x 18 cm", 130, 180, "custom_130x180mm_130x180mm"),
        millimetres("20 x 25 cm", 200, 250, "custom_200x250mm_200x250mm"),
        inches("4 x 6 in", 4, 6, "na_index-4x6_4x6in"),
        inches("5 x 7 in", 5, 7, "na_5x7_5x7in"),
        inches("8 x 10 in", 8, 10, "na_govt-letter_8x10in"),
    };
    return all;
}

std::optional<Paper> paperNamed(const QString& name, const std::vector<Paper>& among)
{
    // Spaces are dropped and case ignored, so "10x15CM" finds the 10 x 15 cm paper.
    const QString wanted = withoutSpaces(name);
    for (const Paper& paper : among)
        if (withoutSpaces(paper.name).compare(wanted, Qt::CaseInsensitive) == 0)
            return paper;
    return std::nullopt;
}

Paper defaultPaper(const QLocale& locale)
{
    // Only the US customary system gets Letter; metric and UK locales get A4.
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? *paperNamed(QStringLiteral("Letter"))
                                                                   : *paperNamed(QStringLiteral("A4"));
}

Paper defaultPaperOfEnvironment(const QLocale& locale)
{
    // Each side must match within 1.5 mm in the same order, so 210 x 297 mm finds A4 while 297 x
    // 210 falls back to the locale.
    if (const std::optional<PaperMillimetres> local = localePaper()) {
        for (const Paper& paper : papers())
            if (std::abs(paper.size.width() / pointsPerMm - local->width) < 1.5 &&
                std::abs(paper.size.height() / pointsPerMm - local->height) < 1.5)
                return paper;
    }
    return defaultPaper(locale);
}

bool paperInInches(const Paper& paper)
{
    // PWG media names end in their unit; a paper without one goes by its own name.
    if (!paper.media.isEmpty())
        return paper.media.endsWith(QLatin1String("in"));
    return paper.name.endsWith(QLatin1String(" in")) ||
           paper.name.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0 ||
           paper.name.compare(QLatin1String("Legal"), Qt::CaseInsensitive) == 0;
}

namespace {
const char* const MarginKeywords[] = {"printer", "borderless", "custom"}; // in the order of MarginChoice
}

std::optional<MarginChoice> marginChoiceNamed(const QString& keyword)
{
    // The index is cast straight to the enum, so MarginKeywords must keep MarginChoice's order and
    // length; matching is case-sensitive.
    for (int i = 0; i < 3; ++i)
        if (keyword == QLatin1String(MarginKeywords[i]))
            return static_cast<MarginChoice>(i);
    return std::nullopt;
}

QString marginChoiceKeyword(MarginChoice choice)
{
    // choice must be one of the values the array names.
    return QString::fromLatin1(MarginKeywords[static_cast<int>(choice)]);
}

QMarginsF marginsFor(const Paper& paper, MarginChoice choice, double customPt)
{
    switch (choice) {
    case MarginChoice::Borderless:
        return {};
    case MarginChoice::Custom: {
        // A negative custom margin clamps to 0.
        const double m = std::max(0.0, customPt);
        return {m, m, m, m};
    }
    case MarginChoice::Printer:
        break;
    }
    return paper.margins;
}

Sheet sheetFor(const Paper& paper, bool landscape, const QMarginsF& margins)
{
    // E.g. margins left 10, top 20, right 30, bottom 40 become, for landscape, left 40, top 10,
    // right 20, bottom 30 on the transposed size.
    const QSizeF size = landscape ? paper.size.transposed() : paper.size;
    // A landscape page is printed turned anticlockwise: its top along the paper's left edge, its left
    // along the paper's bottom, and so on round.
    const QMarginsF m =
        landscape ? QMarginsF(margins.bottom(), margins.left(), margins.top(), margins.right()) : margins;
    // PDF y grows upwards, so the bottom margin is where the printable area starts.
    return Sheet{size, QRectF(QPointF(m.left(), m.bottom()),
                              QSizeF(size.width() - m.left() - m.right(), size.height() - m.top() - m.bottom()))};
}

// Uses the paper's own margins, as MarginChoice::Printer does.
Sheet sheetFor(const Paper& paper, bool landscape) { return sheetFor(paper, landscape, paper.margins); }

} // namespace qm
