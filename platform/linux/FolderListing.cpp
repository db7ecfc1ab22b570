#include "platform/FolderListing.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace qm {

namespace {

unsigned char asciiLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Byte order after ASCII lower-casing; names that differ only in case fall back to plain byte order,
// so the listing order never depends on the directory's hash order.
bool caseInsensitiveLess(const FolderEntry& a, const FolderEntry& b)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a.name.constData());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.name.constData());
    const bool lessFolded =
        std::lexicographical_compare(pa, pa + a.name.size(), pb, pb + b.name.size(),
                                     [](unsigned char x, unsigned char y) { return asciiLower(x) < asciiLower(y); });
    if (lessFolded)
        return true;
    const bool greaterFolded =
        std::lexicographical_compare(pb, pb + b.name.size(), pa, pa + a.name.size(),
                                     [](unsigned char x, unsigned char y) { return asciiLower(x) < asciiLower(y); });
    return !greaterFolded && a.name < b.name;
}

} // namespace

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
    std::sort(entries.begin(), entries.end(), caseInsensitiveLess);
    return entries;
}

} // namespace qm
