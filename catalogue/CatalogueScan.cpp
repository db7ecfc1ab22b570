#include "catalogue/CatalogueScan.h"

namespace qm {

bool isJpegFileName(const QByteArray& name)
{
    // The extension runs from the last dot: "a.b.JPG" gives ".JPG", and a name with no dot is
    // rejected.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0)
        return false;
    QByteArray extension = name.mid(dot);
    // Only ASCII capitals are lowered, so other bytes must match exactly.
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    return extension == ".jpg" || extension == ".jpeg";
}

void appendJpegRecords(const std::vector<FolderEntry>& entries, Catalogue& thumbList)
{
    if (entries.empty())
        return;
    // reserve has no effect when the catalogue already has room for 1000 records.
    thumbList.reserve(1000);
    for (const FolderEntry& entry : entries) {
        if (!isJpegFileName(entry.name))
            continue;
        auto record = std::make_unique<TThumbData>();
        record->FileName = entry.name;
        record->FileSize = entry.size;
        thumbList.push_back(std::move(record));
    }
    thumbList.shrink_to_fit();
}

} // namespace qm
