#pragma once
#include <QByteArray>
#include <QString>

namespace qm {

// The help page's file: beside the program while it runs from its build folder, under the data folder
// (share/quillmere/help) once installed. Falls back to the installed place when neither exists.
QString helpPageFile(const QString& programDir);

// The file address of a page's path bytes ("/usr/share/..." or "C:/Program Files/..."), every byte
// but the folder separators and a drive's colon percent-encoded.
QByteArray fileAddress(const QByteArray& path);
// The path an address of fileAddress names, as text to show.
QString filePathOfAddress(const QByteArray& address);

} // namespace qm
