/*
 * Copies the text, raising only a to z to capitals; every other character stays as it is.
 */
#include "convert/AsciiUpper.h"

namespace qm {

QString asciiUpper(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}

} // namespace qm
