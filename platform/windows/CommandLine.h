#pragma once
// Command lines for programs started without a shell: each argument quoted so that the C
// runtime's parsing (and CommandLineToArgvW's) gives it back whole, whatever it holds.
#include <string>

namespace qm {

// argument in double quotes, its quotes and the backslashes before them (or before the closing
// quote) escaped.
std::wstring quotedArgument(const std::wstring& argument);

} // namespace qm
