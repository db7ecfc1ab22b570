#pragma once
// Text in Helvetica, a font every PDF reader has: encoding a line for it and measuring it.
#include <QByteArray>
#include <QString>

namespace qm {

// The line in the font's encoding (WinAnsi): characters it has no glyph for become "?".
QByteArray winAnsiText(const QString& text);

// The width of encoded text at a size, in points.
double helveticaWidth(const QByteArray& encoded, double size);

// The encoded text cut with "..." so that it is at most width points wide.
QByteArray fitHelvetica(const QString& text, double size, double width);

} // namespace qm
