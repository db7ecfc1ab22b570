#include "platform/ProgramArguments.h"

#include "platform/PathText.h"
#include "platform/windows/WidePath.h"

#include <QCoreApplication>
#include <QStringList>

#include <windows.h>

#include <shellapi.h>

namespace qm {

std::vector<QByteArray> programArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<QByteArray> arguments;
    // Both split the one command line by the same rules; should they ever differ, argv stands.
    if (wide && count == argc) {
        for (int i = 0; i < count; ++i)
            arguments.push_back(utf8Text(wide[i]));
    } else {
        arguments.assign(argv, argv + argc);
    }
    LocalFree(wide);
    return arguments;
}

std::vector<QByteArray> applicationArguments(int argc, char** argv)
{
    const QStringList all = QCoreApplication::arguments();
    if (all.size() != argc)
        return {argv, argv + argc};
    std::vector<QByteArray> arguments;
    for (const QString& argument : all)
        arguments.push_back(pathBytes(argument));
    return arguments;
}

} // namespace qm
