#include "thumbs/StoredThumbBuilder.h"

#include "jpeg/ExifOrientation.h"
#include "platform/PrintableText.h"
#include "platform/RegularFile.h"
#include "thumbs/ProbeJpegSize.h"
#include "thumbs/ReduceBitmap.h"
#include "thumbs/ThumbMath.h"

#include <algorithm>
#include <memory>
#include <new>

namespace qm {

QString loadFailureText(const QByteArray& path)
{
    return QStringLiteral("An error occured when dealing with: ") + printableText(path);
}

namespace {

// Whether the file at path opens now and is the very file identity tells.
bool opensAs(const QByteArray& path, const FileIdentity& identity)
{
    try {
        const FileStamp stamp = RegularFile(path).stamp();
        return FileIdentity{stamp.size, stamp.modifiedSeconds, stamp.modifiedNanoseconds, stamp.inode, stamp.device} ==
               identity;
    } catch (const FileReadError&) {
        return false;
    }
}

} // namespace

StoredThumbBuilder::StoredThumbBuilder(JpegCodec& thumbJpeg, const QByteArray& folder, int maxThumbWidth,
                                       int maxThumbHeight, LoadFailureReport reportLoadFailure, ThumbCache* cache)
    : m_thumbJpeg(thumbJpeg), m_folder(folder), m_maxThumbWidth(maxThumbWidth), m_maxThumbHeight(maxThumbHeight),
      m_reportLoadFailure(std::move(reportLoadFailure)), m_cache(cache)
{
}

void StoredThumbBuilder::BuildStoredThumb(TThumbData& record) { build(record, probe(record)); }

ProbedSize StoredThumbBuilder::probe(const TThumbData& record)
{
    const QByteArray path = m_folder + record.FileName;
    // Which file this is, taken before anything is read, so a cache entry never claims a newer file
    // than the one its thumbnail was built from.
    std::optional<PictureKey> picture = m_cache ? m_cache->keyOf(path) : std::nullopt;
    int width = -1, height = -1; // left so when the probe finds no frame
    try {
        ProbeJpegSize(path, width, height);
    } catch (const FileOpenError&) {
        return ProbedSize{}; // the file went away after the scan
    }
    const bool found = width >= 0;
    if (found) {
        ProbedWidth = width;
        ProbedHeight = height;
    }
    ProbedWidth = std::max(ProbedWidth, 1);
    ProbedHeight = std::max(ProbedHeight, 1);
    return ProbedSize{ProbedWidth, ProbedHeight, true, found, std::move(picture)};
}

bool StoredThumbBuilder::fillFromCache(TThumbData& record)
{
    if (!m_cache)
        return false;
    const QByteArray path = m_folder + record.FileName;
    const std::optional<PictureKey> picture = m_cache->keyOf(path);
    std::optional<ThumbCacheEntry> entry = picture ? m_cache->read(*picture) : std::nullopt;
    // Shown only while the picture still opens as the file the entry was built from: one that can
    // no longer be read gets what a build gives it.
    if (!entry || !opensAs(path, entry->identity))
        return false;
    // What this picture's probe would have found, carried on to the next probe as the probe does.
    ProbedWidth = entry->probedWidth;
    ProbedHeight = entry->probedHeight;
    record.ThumbStream = std::make_unique<QByteArray>(std::move(entry->stream));
    record.ThumbWidth.store(static_cast<std::uint16_t>(entry->width), std::memory_order_relaxed);
    record.ThumbHeight.store(static_cast<std::uint16_t>(entry->height), std::memory_order_relaxed);
    record.HasThumb.store(true, std::memory_order_release);
    return true;
}

void StoredThumbBuilder::build(TThumbData& record, ProbedSize size)
{
    if (!size.opened) {
        // Finished without a thumbnail and without a word; the run goes on.
        record.HasThumb.store(true, std::memory_order_release);
        return;
    }
    const QByteArray path = m_folder + record.FileName;
    std::unique_ptr<QByteArray> stream;
    int width = 0, height = 0;
    try {
        m_thumbJpeg.setScale(ChooseDecodeScale(std::min(size.width, size.height) / 255));
        m_thumbJpeg.setNeededPixels(static_cast<qint64>(m_maxThumbWidth) * m_maxThumbHeight);
        m_thumbJpeg.setMemoryLimit(JpegCodec::ReducedMemoryLimit);
        m_thumbJpeg.setMemoryBudget(&MemoryBudget::reducedDecodes());
        bool loaded = true;
        try {
            m_thumbJpeg.loadFromFile(path);
        } catch (const JpegError&) {
            loaded = false;
            m_reportLoadFailure(loadFailureText(path));
        }
        if (loaded) {
            Bitmap24 decoded;
            m_thumbJpeg.decode(decoded);
            const QSize fit = FitInBox(decoded.width(), decoded.height(), m_maxThumbWidth, m_maxThumbHeight);
            Bitmap24 reduced(std::max(fit.width(), 1), std::max(fit.height(), 1));
            ReduceBitmap(decoded, reduced);
            decoded = Bitmap24();
            const Bitmap24 upright = orientUpright(reduced, m_thumbJpeg.orientation());
            stream = std::make_unique<QByteArray>(m_thumbJpeg.compress(upright));
            width = upright.width();
            height = upright.height();
        }
    } catch (const JpegStopped&) {
        return; // given up for a stop: the record is not failed, a later run builds it
    } catch (const FileOpenError&) {
        stream.reset(); // the file went away after the scan
    } catch (const JpegError&) {
        stream.reset(); // damaged data or an unsupported picture: no thumbnail, the run goes on
    } catch (const std::bad_alloc&) {
        stream.reset();
    }
    // A thumbnail built on a size carried over from another file is not the file's own: not kept.
    if (stream && m_cache && size.found && size.picture)
        m_cache->write(ThumbCacheEntry{size.picture->picture, size.picture->identity, size.width, size.height, width,
                                       height, *stream});
    if (stream) {
        record.ThumbStream = std::move(stream);
        record.ThumbWidth.store(static_cast<std::uint16_t>(width), std::memory_order_relaxed);
        record.ThumbHeight.store(static_cast<std::uint16_t>(height), std::memory_order_relaxed);
    }
    // Last, with release ordering: a thread that sees it true sees the fields above complete.
    record.HasThumb.store(true, std::memory_order_release);
}

} // namespace qm
