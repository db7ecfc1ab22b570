/*
 * Converts between the program's UTF-8 paths and text and the UTF-16 the wide Windows calls take.
 * widePath turns separators into backslashes and gives an absolute drive or UNC path the "\\?\"
 * form after folding its "." and ".." names; programPath takes a system path back, dropping that
 * prefix and turning backslashes into '/'.
 */
#include "platform/windows/WidePath.h"

#include <windows.h>

namespace qm {

std::wstring wideText(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    // The first call, with no buffer, counts the UTF-16 units; the second fills a string of that
    // size.
    const int count = MultiByteToWideChar(CP_UTF8, 0, text.constData(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.constData(), int(text.size()), wide.data(), count);
    return wide;
}

QByteArray utf8Text(const wchar_t* text, int count)
{
    if (!text || count == 0)
        return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
    // Zero or less means the conversion failed, which gives empty text.
    if (bytes <= 0)
        return {};
    QByteArray utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, count, utf8.data(), bytes, nullptr, nullptr);
    if (count < 0)
        utf8.chop(1); // the terminating zero, counted with the text
    return utf8;
}

std::wstring widePath(const QByteArray& path)
{
    std::wstring wide = wideText(path);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    // A path already in "\\?\" or "\\.\" form goes through unfolded.
    if (wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0)
        return wide;
    // "C:\a" is a drive path and "\\srv\share" a UNC one; "a\b" or "\a" are neither and come back
    // unchanged.
    const bool drive = wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\';
    const bool unc = wide.size() >= 3 && wide[0] == L'\\' && wide[1] == L'\\';
    if (!drive && !unc)
        return wide;
    // The "\\?\" form takes the path as it stands: "." and ".." are names there, so fold them here.
    const std::size_t rootLength = drive ? 3 : 2;
    std::wstring root = wide.substr(0, rootLength);
    std::wstring folded;
    std::size_t start = rootLength;
    // Going up to the size reads the last name after the last backslash; the empty name of a
    // doubled or trailing backslash is skipped.
    while (start <= wide.size()) {
        std::size_t end = wide.find(L'\\', start);
        if (end == std::wstring::npos)
            end = wide.size();
        const std::wstring name = wide.substr(start, end - start);
        // ".." drops the last folded name, and at the root drops nothing: "C:/a/../../b" folds
        // "\a", then "", then "", then "\b", giving "\\?\C:\b".
        if (name == L"..") {
            const std::size_t cut = folded.rfind(L'\\');
            folded.erase(cut == std::wstring::npos ? 0 : cut);
        } else if (!name.empty() && name != L".") {
            folded += L'\\';
            folded += name;
        }
        start = end + 1;
    }
    if (drive)
        return L"\\\\?\\" + root.substr(0, 2) + (folded.empty() ? std::wstring(L"\\") : folded);
    // For UNC the folded names start with the server: "//srv/sh/x" becomes "\\?\UNC\srv\sh\x".
    return L"\\\\?\\UNC" + folded;
}

QByteArray programPath(const std::wstring& path)
{
    std::wstring plain = path;
    // The UNC prefix is tested first, since it also starts with "\\?\": "\\?\UNC\srv\x" becomes
    // "\\srv\x".
    if (plain.rfind(L"\\\\?\\UNC\\", 0) == 0)
        plain = L"\\\\" + plain.substr(8);
    else if (plain.rfind(L"\\\\?\\", 0) == 0)
        plain = plain.substr(4);
    QByteArray utf8 = utf8Text(plain.data(), int(plain.size()));
    utf8.replace('\\', '/');
    return utf8;
}

} // namespace qm
