/*
 * Copies count bytes of a file from offset into the sink through a buffer of at most 1 MiB, so
 * large ranges need no large allocation.
 */
#include "pdf/PdfSink.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <vector>

namespace qm {

void PdfSink::append(const RegularFile& file, qint64 offset, qint64 count)
{
    std::vector<char> block(static_cast<size_t>(std::min<qint64>(count, 1 << 20)));
    for (qint64 done = 0; done < count;) {
        const qint64 n = file.readAt(offset + done, block.data(), std::min<qint64>(count - done, qint64(block.size())));
        // A read of nothing would otherwise loop forever.
        if (n == 0)
            throw FileReadError(FileReadError::Kind::ReadFailed, "The file ended early");
        write(block.data(), static_cast<size_t>(n));
        done += n;
    }
}

} // namespace qm
