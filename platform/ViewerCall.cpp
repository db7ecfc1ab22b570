/*
 * Tells a picture viewer call apart from any other shell call.
 */
#include "platform/ViewerCall.h"

#include "platform/Shell.h"

namespace qm {

std::optional<QByteArray> viewerCallPicture(const QByteArray& file, const QByteArray& parameters)
{
    // The program name matches in any case; the parameters must match exactly.
    if (file.compare(PictureViewerProgram, Qt::CaseInsensitive) != 0 || !parameters.startsWith(PictureViewerParameters))
        return std::nullopt;
    // sizeof counts the array's closing zero, hence the minus one.
    return parameters.mid(qsizetype(sizeof(PictureViewerParameters) - 1));
}

} // namespace qm
