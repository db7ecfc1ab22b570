#include "app/StatusText.h"

namespace qm {

namespace {

// size / 2^shift rounded half away from zero to the given decimals, exactly: the quotient of an
// integer by a power of two has a finite decimal expansion, so no floating-point step can tip a half.
QString fixedPoint(qint64 size, int shift, int decimals, const QLocale& locale)
{
    unsigned __int128 scaled = static_cast<unsigned __int128>(size);
    for (int i = 0; i < decimals; ++i)
        scaled *= 10;
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    const auto rounded = static_cast<quint64>((scaled + half) >> shift);
    quint64 divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    QString text = QString::number(rounded / divisor);
    if (decimals > 0) {
        text += locale.decimalPoint();
        text += QStringLiteral("%1").arg(rounded % divisor, decimals, 10, QLatin1Char('0'));
    }
    return text;
}

} // namespace

QString FormatSize(qint64 size, const QLocale& locale)
{
    if (size / 1073741824 > 0)
        return fixedPoint(size, 30, 1, locale) + QStringLiteral(" GB");
    if (size / 1048576 > 0)
        return fixedPoint(size, 20, 2, locale) + QStringLiteral(" MB");
    if (size / 1024 > 0)
        return fixedPoint(size, 10, 0, locale) + QStringLiteral(" kB");
    return QString::number(size) + QStringLiteral(" byte");
}

QString selectionStatusText(int itemCount, int selectedCount, qint64 selectedBytes, const QLocale& locale)
{
    return QStringLiteral("%1 items, %2 selected (%3)")
        .arg(itemCount)
        .arg(selectedCount)
        .arg(FormatSize(selectedBytes, locale));
}

QString openedStatusText(int itemCount)
{
    if (itemCount == 0)
        return {};
    return QString::number(itemCount) +
           QStringLiteral(
               " items. Drag one or more images to the down box while pressing the Ctrl key on your keyboard.");
}

} // namespace qm
