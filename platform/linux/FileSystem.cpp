/*
 * Existence tests by stat, which follows links: fileExists excludes folders, and ShortPath returns
 * the path unchanged when anything exists there, else empty.
 */
#include "platform/FileSystem.h"

#include <sys/stat.h>

namespace qm {

bool fileExists(const QByteArray& path)
{
    struct stat st;
    return !path.isEmpty() && stat(path.constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

QByteArray ShortPath(const QByteArray& path)
{
    struct stat st;
    return !path.isEmpty() && stat(path.constData(), &st) == 0 ? path : QByteArray();
}

} // namespace qm
