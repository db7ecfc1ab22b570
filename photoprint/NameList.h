#pragma once
// Names in a message: the first few listed, the rest counted, so a message about a list of
// 100,000 pictures stays a line.
#include <QString>
#include <QStringList>

namespace qm {

// Names beyond this many are counted, not listed.
inline constexpr qsizetype ListedNames = 5;

// "a, b, c, d, e and 99,995 more"; the names joined by ", " when they are no more than ListedNames.
QString listedNames(const QStringList& names);

} // namespace qm
