/*
 * Times a folder's thumbnail run through ThumbThread as the window starts it: on one thread, on
 * one per core, and with a ThumbCache first cold and then warm. timeRun gives each thread its own
 * JpegCodec and StoredThumbBuilder, all sharing one stop flag. It hands the first builder to
 * ThumbThread and the rest as helpers, then joins the run. On every view update, BenchHost checks
 * whether all records of the first screen have published HasThumb. Each run's thumbnail bytes are
 * kept, so runs can be compared byte for byte.
 */
#include "bench/ThumbsBench.h"

#include "bench/BenchCatalogue.h"
#include "jpeg/JpegCodec.h"
#include "thumbs/DecodeSlots.h"
#include "thumbs/StoredThumbBuilder.h"
#include "thumbs/ThumbCache.h"
#include "thumbs/ThumbThread.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>

namespace qm {

namespace {

using Clock = std::chrono::steady_clock;

// A grid of 5 x 3 cells at the top of the folder, as a window shows it when the folder opens.
class BenchGrid : public GridCounters {
public:
    explicit BenchGrid(int count) : m_count(count) {}
    int itemCount() const override { return m_count; }
    int firstVisible() const override { return 0; }
    int columnCount() const override { return 5; }
    int visibleRows() const override { return 3; }

private:
    int m_count;
};

// Notes when the last cell of the first screen got its thumbnail.
class BenchHost : public WorkerHost {
public:
    BenchHost(const Catalogue& records, Clock::time_point start) : m_records(records), m_start(start) {}
    void postUpdateView() override
    {
        std::lock_guard lock(m_mutex);
        // Only the first moment the screen is complete is kept; the value stays -1 if that never
        // happens.
        if (m_firstScreenMs >= 0)
            return;
        // 5 * 3 + 1 = 16 records, or fewer when the catalogue is smaller.
        const size_t screen = std::min<size_t>(m_records.size(), 5 * 3 + 1);
        for (size_t i = 0; i < screen; ++i)
            if (!m_records[i]->HasThumb.load(std::memory_order_acquire))
                return;
        m_firstScreenMs = std::chrono::duration<double, std::milli>(Clock::now() - m_start).count();
    }
    void showMessageAndWait(const QString& text) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    void waitWhileMessageShown() override {}
    void workerEnded() override {}
    double firstScreenMs()
    {
        std::lock_guard lock(m_mutex);
        return m_firstScreenMs;
    }

private:
    const Catalogue& m_records;
    Clock::time_point m_start;
    std::mutex m_mutex;
    double m_firstScreenMs = -1;
};

class NoPriority : public ThreadPriority {
public:
    void lowerCurrentThread() override {}
};

struct RunFigures {
    double ms = 0;
    double firstScreenMs = 0;
    std::vector<QByteArray> thumbnails;
};

// One whole run over a fresh catalogue of the folder, as the window starts it, on this many threads,
// with the thumbnail cache when given.
RunFigures timeRun(const QByteArray& folder, int threads, ThumbCache* cache = nullptr)
{
    BenchCatalogue catalogue = scanForBench(folder);
    std::atomic<bool> stop{false};
    std::vector<std::unique_ptr<JpegCodec>> codecs;
    std::vector<std::unique_ptr<StoredThumbBuilder>> builders;
    for (int t = 0; t < threads; ++t) {
        codecs.push_back(std::make_unique<JpegCodec>());
        codecs.back()->setStopFlag(&stop);
        builders.push_back(std::make_unique<StoredThumbBuilder>(
            *codecs.back(), catalogue.folder, 255, 255,
            [](const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }, cache));
    }
    // Builder 0 belongs to ThumbThread itself, so threads - 1 builders become helpers.
    std::vector<RecordBuilder*> helpers;
    for (size_t t = 1; t < builders.size(); ++t)
        helpers.push_back(builders[t].get());
    BenchGrid grid(static_cast<int>(catalogue.records.size()));
    NoPriority priority;
    DecodeSlots slots(threads);
    const Clock::time_point start = Clock::now();
    BenchHost host(catalogue.records, start);
    {
        // The clock stops after this block, so both the join and the ThumbThread's destruction
        // count in the time.
        ThumbThread run(grid, catalogue.records, *builders.front(), host, priority, stop, slots, helpers);
        run.join();
    }
    RunFigures figures;
    figures.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    figures.firstScreenMs = host.firstScreenMs();
    for (const auto& record : catalogue.records)
        figures.thumbnails.push_back(record->ThumbStream ? *record->ThumbStream : QByteArray());
    return figures;
}

} // namespace

int runThumbsBench(const QByteArray& folder)
{
    const int cores = thumbThreadCount();
    // A separate scan, outside the timed runs, gives the file count.
    const size_t files = scanForBench(folder).records.size();
    const RunFigures one = timeRun(folder, 1);
    const RunFigures pool = timeRun(folder, cores);
    std::printf("thumbs files=%zu threads=1 ms=%.1f first_screen_ms=%.1f threads=%d ms=%.1f first_screen_ms=%.1f "
                "ratio=%.2f same_bytes=%s peak_rss_mb=%.1f\n",
                files, one.ms, one.firstScreenMs, cores, pool.ms, pool.firstScreenMs,
                one.ms > 0 ? pool.ms / one.ms : 0.0, one.thumbnails == pool.thumbnails ? "yes" : "no", peakRssMb());
    return 0;
}

int runThumbsCacheBench(const QByteArray& folder)
{
    // QTemporaryDir removes the folder and the cache with it when the function returns.
    const QTemporaryDir cacheFolder; // of its own, and empty
    if (!cacheFolder.isValid())
        return 1;
    const QByteArray cachePath = QFile::encodeName(cacheFolder.path());
    const int cores = thumbThreadCount();
    RunFigures cold, warm;
    {
        ThumbCache cache(cachePath);
        cold = timeRun(folder, cores, &cache);
        // Flushed before the cache is destroyed, so the warm run finds everything the cold run
        // wrote.
        cache.flush(); // what the writer still had, as it would be by the next visit
    }
    {
        // A new ThumbCache on the same path reads back what the cold run left.
        ThumbCache cache(cachePath);
        warm = timeRun(folder, cores, &cache);
    }
    qint64 cacheBytes = 0;
    // Only the plain files directly in quillmere/thumbnails under the cache folder are counted.
    for (const QFileInfo& entry :
         QDir(QFile::decodeName(cachePath + "/quillmere/thumbnails")).entryInfoList(QDir::Files))
        cacheBytes += entry.size();
    const size_t files = cold.thumbnails.size();
    std::printf("thumbs-cache files=%zu cold_ms=%.1f warm_ms=%.1f warm_first_screen_ms=%.1f same_bytes=%s "
                "cache_kb_per_picture=%.1f\n",
                files, cold.ms, warm.ms, warm.firstScreenMs, cold.thumbnails == warm.thumbnails ? "yes" : "no",
                files > 0 ? static_cast<double>(cacheBytes) / 1024.0 / static_cast<double>(files) : 0.0);
    return 0;
}

} // namespace qm
