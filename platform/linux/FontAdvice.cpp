/*
 * Turns a list of font needs into one line naming the packages to install, each named once, sorted
 * alphabetically and joined by " and ".
 */
#include "platform/FontAdvice.h"

#include <QStringList>

namespace qm {

namespace {

// Debian's packages with fonts for each need.
QString packageFor(FontNeed need)
{
    switch (need) {
    case FontNeed::Alphabets:
        return QStringLiteral("fonts-dejavu-core");
    case FontNeed::ChineseJapaneseKorean:
        return QStringLiteral("fonts-wqy-microhei");
    case FontNeed::Symbols:
        return QStringLiteral("fonts-symbola");
    case FontNeed::OtherScripts:
        break;
    }
    // OtherScripts, and any value outside the listed cases, falls through to this package.
    return QStringLiteral("fonts-noto-core");
}

} // namespace

QString fontsToInstall(const std::vector<FontNeed>& needs)
{
    QStringList packages;
    // Example: {Symbols, Alphabets, Symbols} gives "fonts-dejavu-core and fonts-symbola"; an empty
    // list gives an empty string.
    for (const FontNeed need : needs)
        if (!packages.contains(packageFor(need)))
            packages += packageFor(need);
    packages.sort();
    return packages.join(QStringLiteral(" and "));
}

} // namespace qm
