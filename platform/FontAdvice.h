#pragma once
// What to tell a user whose fonts do not draw some characters: how this system adds fonts.
#include <QString>

#include <vector>

namespace qm {

// The kinds of characters fonts are added for.
enum class FontNeed { Alphabets, ChineseJapaneseKorean, Symbols, OtherScripts };

// The end of "Installing ... would add them." for the needs, in order and without repeats, e.g.
// "fonts-noto-core and fonts-symbola" (Debian's packages on Linux).
QString fontsToInstall(const std::vector<FontNeed>& needs);

} // namespace qm
