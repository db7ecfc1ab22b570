#pragma once
#include <QString>

namespace qm {

// The help page's file: beside the program while it runs from its build folder, under the data folder
// (share/quillmere/help) once installed. Falls back to the installed place when neither exists.
QString helpPageFile(const QString& programDir);

} // namespace qm
