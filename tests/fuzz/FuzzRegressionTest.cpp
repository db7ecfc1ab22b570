// Replays the fuzzers' seeds and every input they ever found crashing or hanging.
#include "fuzz/FuzzTargets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace qm {
namespace {

QFileInfoList inputs()
{
    QFileInfoList files;
    for (const char* folder : {"seeds", "regressions"})
        files += QDir(QStringLiteral(QUILLMERE_FUZZ_DIR "/") + QLatin1String(folder)).entryInfoList(QDir::Files);
    return files;
}

TEST(FuzzRegressionTest, EveryKeptInputRunsThroughProbeAndThumbnail)
{
    const QFileInfoList files = inputs();
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        SCOPED_TRACE(info.fileName().toStdString());
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
        fuzzProbe(bytes, static_cast<size_t>(data.size()));
        fuzzThumbnail(bytes, static_cast<size_t>(data.size()));
    }
}

} // namespace
} // namespace qm
