/*
 * Turns sizes into the wizard's text. fileSizeText scales a byte count by thousands and rounds it
 * to three figures. printerPaperName cleans a printer's paper label; when the label is empty or
 * only a size, it puts the name of the matching standard paper, from standardPaperName, in front.
 */
#include "photoprint/SizeText.h"

#include "photoprint/StandardPapers.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace qm {

QString fileSizeText(qint64 bytes)
{
    // Index 0 is kB. The loop starts unit at -1, so the first division by 1000 lands on kB and the
    // byte case never indexes this table.
    static const char* const units[] = {"kB", "MB", "GB", "TB"};
    if (bytes < 1000)
        return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(bytes);
    // Example: 2,020,000 bytes becomes 2020 (kB) after one division, still at least 999.5, then
    // 2.02 with unit 1, giving "2.02 MB". The cap at unit 3 keeps anything past terabytes in TB.
    double value = static_cast<double>(bytes);
    int unit = -1;
    // 999,500 bytes would round to "1000 kB": it is 1.00 MB.
    while (value >= 999.5 && unit < 3) {
        value /= 1000;
        ++unit;
    }
    // Gives three figures: 5.234 shows "5.23", 52.34 shows "52.3", 523.4 shows "523". The bounds
    // sit at the rounding points, so 9.996 shows "10.0", not "10.00".
    const int decimals = value < 9.995 ? 2 : value < 99.95 ? 1 : 0;
    return QStringLiteral("%1 %2").arg(QLocale().toString(value, 'f', decimals), QLatin1String(units[unit]));
}

QString printerPaperName(const QString& label, QSizeF sizePt, bool onlyBorderless)
{
    // Removes the label's own "(borderless)", in any case and with the spaces before it; the flag
    // below decides whether a mark is shown.
    static const QRegularExpression borderlessMark(QStringLiteral("\\s*\\(borderless\\)"),
                                                   QRegularExpression::CaseInsensitiveOption);
    // Matches labels that are only dimensions, such as "4 x 6 in" or "100×150mm", with or without
    // a unit.
    static const QRegularExpression sizeOnly(
        QStringLiteral("^\\d+(\\.\\d+)?\\s*[x\u00d7]\\s*\\d+(\\.\\d+)?\\s*(mm|cm|in|\")?$"),
        QRegularExpression::CaseInsensitiveOption);
    QString name = QString(label).remove(borderlessMark).trimmed();
    if (name.isEmpty() || sizeOnly.match(name).hasMatch()) {
        // A standard size within a point or two, in its own orientation.
        const QString common = standardPaperName(sizePt);
        // With no label the size is shown in millimetres, at 72/25.4 points per millimetre: 595 x
        // 842 pt gives "210 x 297 mm".
        const QString size = name.isEmpty() ? QStringLiteral("%1 x %2 mm")
                                                  .arg(std::lround(sizePt.width() / (72 / 25.4)))
                                                  .arg(std::lround(sizePt.height() / (72 / 25.4)))
                                            : name;
        name = common.isEmpty() ? size : QStringLiteral("%1 (%2)").arg(common, size);
    }
    return onlyBorderless ? name + QStringLiteral(", borderless") : name;
}

} // namespace qm
