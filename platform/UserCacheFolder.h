#pragma once
// Where the program keeps what it can build again: the user's cache folder, and the name of the
// program's own folder in it, as each system's programs name theirs.
#include <QByteArray>

namespace qm {

// Linux: $XDG_CACHE_HOME, ~/.cache when it is not an absolute path. Windows: %LOCALAPPDATA%, the
// user's local application data folder as the shell knows it when that is no absolute path. ""
// when there is none.
QByteArray userCacheBase();

// "quillmere" on Linux, "Quillmere" on Windows.
QByteArray programCacheFolderName();

} // namespace qm
