#include "platform/ProgramArguments.h"

#include "platform/windows/WidePath.h"

#include <windows.h>

#include <shellapi.h>

namespace qm {

namespace {

// The text as the C runtime's argv holds it: the ANSI code page, with the system's best fit for
// what it cannot show.
QByteArray ansiText(const wchar_t* text)
{
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return {};
    QByteArray ansi(bytes - 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), bytes, nullptr, nullptr);
    return ansi;
}

} // namespace

std::vector<QByteArray> programArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<QByteArray> arguments;
    arguments.reserve(std::size_t(argc));
    // argv may lack what QApplication took out of it: each argument it still holds is the next
    // one of the whole command line that reads the same in the ANSI code page.
    int next = 0;
    for (int i = 0; i < argc; ++i) {
        int found = -1;
        if (wide && count == argc) {
            found = i;
        } else {
            for (int j = next; wide && j < count && found < 0; ++j)
                if (ansiText(wide[j]) == argv[i])
                    found = j;
        }
        if (found >= 0) {
            arguments.push_back(utf8Text(wide[found]));
            next = found + 1;
        } else {
            arguments.emplace_back(argv[i]);
        }
    }
    LocalFree(wide);
    return arguments;
}

} // namespace qm
