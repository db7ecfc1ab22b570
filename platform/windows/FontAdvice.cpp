/*
 * Builds the advice shown when text needs fonts the system lacks. Each FontNeed maps to a phrase
 * naming Windows fonts, repeated phrases are dropped while first order is kept, and the phrases
 * are joined with " and " and followed by where Windows adds fonts.
 */
#include "platform/FontAdvice.h"

#include <QStringList>

namespace qm {

namespace {

// Windows adds fonts through its settings (Fonts, or the language features that bring them).
QString fontsFor(FontNeed need)
{
    switch (need) {
    case FontNeed::Alphabets:
        return QStringLiteral("a font such as Segoe UI or Arial");
    case FontNeed::ChineseJapaneseKorean:
        return QStringLiteral("the Chinese, Japanese or Korean supplemental fonts");
    case FontNeed::Symbols:
        return QStringLiteral("a symbol font such as Segoe UI Symbol or Segoe UI Emoji");
    case FontNeed::OtherScripts:
        break;
    }
    // OtherScripts breaks out to here, as would any value outside the enum.
    return QStringLiteral("the supplemental fonts of those scripts");
}

} // namespace

QString fontsToInstall(const std::vector<FontNeed>& needs)
{
    QStringList fonts;
    for (const FontNeed need : needs)
        if (!fonts.contains(fontsFor(need)))
            fonts += fontsFor(need);
    // E.g. Alphabets then Symbols give "a font such as Segoe UI or Arial and a symbol font such as
    // ... (Settings, Fonts)"; an empty list gives only " (Settings, Fonts)".
    return fonts.join(QStringLiteral(" and ")) + QStringLiteral(" (Settings, Fonts)");
}

} // namespace qm
