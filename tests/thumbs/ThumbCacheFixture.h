#pragma once
// A folder of pictures and a cache base of a test's own, with a run's builder over them: pictures
// are built through the cache and filled from it as a run does.
#include "fixtures/JpegFixtures.h"
#include "platform/PathQueries.h"
#include "platform/UserCacheFolder.h"
#include "thumbs/StoredThumbBuilder.h"
#include "thumbs/ThumbCache.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qm {

class ThumbCacheFixture : public ::testing::Test {
protected:
    ThumbCacheFixture()
        : folder(QFile::encodeName(pictures.path()) + '/'), cacheBase(QFile::encodeName(cacheRoot.path())),
          cacheFolder(cacheBase + '/' + programCacheFolderName() + "/thumbnails")
    {
    }

    // A run's builder with the cache; each call is a new builder, as each run of the program is.
    TThumbData& build(ThumbCache& cache, const QByteArray& name)
    {
        JpegCodec codec;
        StoredThumbBuilder builder(
            codec, folder, 255, 255, [](const QString&) {}, &cache);
        records.push_back(std::make_unique<TThumbData>());
        records.back()->FileName = name;
        builder.BuildStoredThumb(*records.back());
        cache.flush();
        return *records.back();
    }
    bool filledFromCache(ThumbCache& cache, const QByteArray& name, QByteArray* stream = nullptr)
    {
        JpegCodec codec;
        StoredThumbBuilder builder(
            codec, folder, 255, 255, [](const QString&) {}, &cache);
        TThumbData record;
        record.FileName = name;
        const bool filled = builder.fillFromCache(record);
        EXPECT_EQ(filled, record.HasThumb.load());
        if (filled && stream)
            *stream = *record.ThumbStream;
        return filled;
    }
    QByteArray entryPath(const QByteArray& name) const
    {
        return cacheFolder + '/' + thumbCacheEntryName(canonicalPath(folder + name));
    }

    QTemporaryDir pictures, cacheRoot;
    QByteArray folder, cacheBase, cacheFolder;
    std::vector<std::unique_ptr<TThumbData>> records;
};

} // namespace qm
