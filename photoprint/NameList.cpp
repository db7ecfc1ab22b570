/*
 * Lists up to ListedNames names and counts the rest, grouping digits in English style, so 1234
 * extra names read "1,234 more".
 */
#include "photoprint/NameList.h"

#include <QLocale>

namespace qm {

QString listedNames(const QStringList& names)
{
    if (names.size() <= ListedNames)
        return names.join(QStringLiteral(", "));
    return QStringLiteral("%1 and %2 more")
        .arg(names.mid(0, ListedNames).join(QStringLiteral(", ")),
             QLocale(QLocale::English).toString(names.size() - ListedNames));
}

} // namespace qm
