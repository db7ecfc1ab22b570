#include "app/HelpPage.h"

#include <QDir>
#include <QFileInfo>

namespace qm {

QString helpPageFile(const QString& programDir)
{
    const QString besideProgram = programDir + QStringLiteral("/help/index.html");
    if (QFileInfo(besideProgram).isFile())
        return besideProgram;
    // The data folder relative to the program's folder, as the installation laid them out, so that a
    // moved or DESTDIR-staged installation still finds its page.
    return QDir::cleanPath(programDir + QStringLiteral("/" QUILLMERE_HELP_FROM_PROGRAM "/index.html"));
}

} // namespace qm
