#include "platform/ProgramArguments.h"

#include "platform/FolderOrder.h"
#include "platform/PathText.h"
#include "platform/windows/WidePath.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

#include <windows.h>

#include <shellapi.h>

namespace qm {

namespace {

// cmd and PowerShell hand a pattern such as "*.jpg" over as it was typed, where a Unix shell would
// have put the names it matches: they come in the listing's order, each with the folder as typed.
// A pattern in a folder's name, or one that matches nothing, stays as typed, so a message names
// what the user wrote; no file's name can hold '*' or '?' on Windows.
void appendExpanded(const std::wstring& given, std::vector<QByteArray>& arguments)
{
    const std::size_t wildcard = given.find_first_of(L"*?");
    const std::size_t separator = given.find_last_of(L"\\/");
    if (wildcard == std::wstring::npos || (separator != std::wstring::npos && wildcard < separator)) {
        arguments.push_back(utf8Text(given.data(), int(given.size())));
        return;
    }
    std::wstring folder;
    if (separator != std::wstring::npos)
        folder = given.substr(0, separator + 1);
    else if (given.size() >= 2 && given[1] == L':')
        folder = given.substr(0, 2);
    std::vector<QByteArray> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(given.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L".." && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(utf8Text(name.data(), int(name.size())));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    if (names.empty()) {
        arguments.push_back(utf8Text(given.data(), int(given.size())));
        return;
    }
    std::sort(names.begin(), names.end(), folderOrderLess);
    const QByteArray prefix = utf8Text(folder.data(), int(folder.size()));
    for (const QByteArray& name : names)
        arguments.push_back(prefix + name);
}

} // namespace

std::vector<QByteArray> picturesNamedBy(const QByteArray& argument)
{
    if (!argument.contains('*') && !argument.contains('?'))
        return {argument}; // as given, byte for byte
    std::vector<QByteArray> pictures;
    appendExpanded(wideText(argument), pictures);
    return pictures;
}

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
