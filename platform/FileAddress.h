#pragma once
// A local file's address (file:///...) made from the path's bytes, for the shell to open.
#include <QByteArray>
#include <QString>

namespace qm {

// "/usr/share/..." or "C:/Program Files/...": every byte but the folder separators and a drive's
// colon percent-encoded, so a name that is not UTF-8 keeps its bytes.
QByteArray fileAddress(const QByteArray& path);
// The path an address of fileAddress names, as text to show.
QString filePathOfAddress(const QByteArray& address);

} // namespace qm
