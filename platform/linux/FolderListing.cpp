#include "platform/FolderListing.h"

#include "platform/FolderOrder.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace qm {

std::vector<FolderEntry> listFolderFiles(const QByteArray& folder)
{
    std::vector<FolderEntry> entries;
    DIR* dir = opendir(folder.isEmpty() ? "." : folder.constData());
    if (!dir)
        return entries;
    const int fd = dirfd(dir);
    while (const dirent* ent = readdir(dir)) {
        if (std::strcmp(ent->d_name, ".") == 0 || std::strcmp(ent->d_name, "..") == 0)
            continue;
        if (ent->d_type == DT_DIR)
            continue;
        struct stat st;
        if (fstatat(fd, ent->d_name, &st, 0) != 0)
            continue; // a dangling link or an entry that vanished meanwhile
        // Only regular files: reading a FIFO, socket or device named like a picture could block.
        if (!S_ISREG(st.st_mode))
            continue;
        entries.push_back(FolderEntry{QByteArray(ent->d_name), static_cast<qint64>(st.st_size)});
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return folderOrderLess(a.name, b.name); });
    return entries;
}

} // namespace qm
