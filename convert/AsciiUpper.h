#pragma once
// Upper-casing that touches only the ASCII letters a to z, as the printer and registry checks do.
#include <QString>

namespace qm {

QString asciiUpper(const QString& text);

} // namespace qm
