/*
 * XDG_CACHE_HOME counts only when absolute; otherwise HOME plus /.cache is used, or empty when
 * HOME is unset or empty.
 */
#include "platform/UserCacheFolder.h"

namespace qm {

QByteArray userCacheBase()
{
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (cache.startsWith('/'))
        return cache;
    const QByteArray home = qgetenv("HOME");
    return home.isEmpty() ? QByteArray() : home + "/.cache";
}

QByteArray programCacheFolderName() { return "quillmere"; }

} // namespace qm
