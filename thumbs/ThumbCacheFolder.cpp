/*
 * Passes base and the two folder names below it on to PrivateFolder.
 */
#include "thumbs/ThumbCacheFolder.h"

#include "platform/UserCacheFolder.h"

namespace qm {

ThumbCacheFolder::ThumbCacheFolder(const QByteArray& base)
    : PrivateFolder(base, {programCacheFolderName(), QByteArrayLiteral("thumbnails")})
{
}

} // namespace qm
