#pragma once
// The thumbnail cache's folder: base/<the program's cache folder>/thumbnails, a private folder of
// the user's own (see PrivateFolder for what is checked on the way and in it). It knows files, not
// what an entry holds.
#include "platform/PrivateFolder.h"

#include <QByteArray>

namespace qm {

class ThumbCacheFolder : public PrivateFolder {
public:
    // base and the two folders below it are made where missing; base is an absolute path.
    explicit ThumbCacheFolder(const QByteArray& base);
};

} // namespace qm
