#pragma once
// Paths and names between the program's form (UTF-8 bytes, '/' or '\' between names) and the
// form the wide Windows calls take (UTF-16, '\' between names, long paths allowed).
#include <QByteArray>

#include <string>

namespace qm {

// UTF-16 with backslashes. An absolute path ("C:/...", "//server/share/...") gets the "\\?\" form,
// which no length limit applies to and which names "CON" or "a." exactly as written, never as a
// device or with its dot dropped; a relative one stays as it is.
std::wstring widePath(const QByteArray& path);
// UTF-16 of UTF-8 text, for names and other strings.
std::wstring wideText(const QByteArray& text);
// UTF-8 of UTF-16 text, count characters (-1: up to the first zero). An unpaired surrogate, which a
// Windows name may hold, comes out as U+FFFD.
QByteArray utf8Text(const wchar_t* text, int count = -1);
// The path the system gives back, without a "\\?\" form and with '/' between names.
QByteArray programPath(const std::wstring& path);

} // namespace qm
