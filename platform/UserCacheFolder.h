#pragma once
// Where the program keeps what it can build again: the user's cache folder, and the name of the
// program's own folder in it, as each system's programs name theirs.
#include <QByteArray>

namespace qm {

// Linux: $XDG_CACHE_HOME, ~/.cache when it is not an absolute path. Windows: the user's local
// application data folder. "" when there is none.
QByteArray userCacheBase();

// "quillmere" on Linux, "Quillmere" on Windows.
QByteArray programCacheFolderName();

} // namespace qm
