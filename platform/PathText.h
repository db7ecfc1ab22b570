#pragma once
// A path between Qt's text and the bytes the program keeps: the file system's own bytes on Linux
// (whatever the locale), UTF-8 on Windows, whose wide calls the platform layer makes from them.
#include <QByteArray>
#include <QString>

namespace qm {

QByteArray pathBytes(const QString& path);
QString pathText(const QByteArray& path);

// A path a user typed or listed, with the separators the program keeps: on Windows, where '\'
// separates names as '/' does, '/' throughout; on Linux as it is ('\' is a character of a name).
QByteArray typedPath(const QByteArray& path);

// A path as the user reads it on this system: '\' between names on Windows.
QString shownPath(const QByteArray& path);

// Whether two paths name the same file by their text alone: byte for byte on Linux, where names
// that differ in letter case are two files; letter case ignored on Windows, whose file systems
// ignore it.
bool samePathText(const QByteArray& a, const QByteArray& b);

} // namespace qm
