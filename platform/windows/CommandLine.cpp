#include "platform/windows/CommandLine.h"

namespace qm {

std::wstring quotedArgument(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are plain unless a quote follows them: then each is doubled, and the quote
        // itself escaped with one more.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    // Before the closing quote, backslashes are doubled so that they do not escape it.
    quoted.append(2 * backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

} // namespace qm
