// Replays the fuzzers' seeds and every input they ever found crashing or hanging.
#include "fuzz/FuzzTargets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Lists the plain files of one subfolder of the fuzz folder fixed at compile time; a folder that
// does not exist gives an empty list.
QFileInfoList inputs(const char* folder)
{
    return QDir(QStringLiteral(QUILLMERE_FUZZ_DIR "/") + QLatin1String(folder)).entryInfoList(QDir::Files);
}

// A file that will not open fails the current test but still returns, giving empty data that is
// then replayed anyway.
QByteArray contents(const QFileInfo& info)
{
    QFile file(info.filePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(FuzzRegressionTest, EverySeedBuildsAThumbnailThroughEveryTarget)
{
    const QFileInfoList seeds = inputs("seeds");
    // An empty seed folder fails the test rather than letting the loop pass with nothing checked.
    ASSERT_FALSE(seeds.isEmpty());
    for (const QFileInfo& info : seeds) {
        const QByteArray data = contents(info);
        // Each target takes the bytes as a fuzzer hands them over: a pointer and a length.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
        fuzzProbe(bytes, static_cast<size_t>(data.size()));
        fuzzHeader(bytes, static_cast<size_t>(data.size()));
        // A fuzzer whose seeds all fail would explore nothing past the first error.
        EXPECT_TRUE(fuzzThumbnail(bytes, static_cast<size_t>(data.size()))) << info.fileName().toStdString();
        EXPECT_TRUE(fuzzPlanAndWrite(bytes, static_cast<size_t>(data.size()))) << info.fileName().toStdString();
    }
}

TEST(FuzzRegressionTest, EveryFoundInputRunsThroughEveryTarget)
{
    const QFileInfoList found = inputs("regressions");
    if (found.isEmpty())
        GTEST_SKIP() << "no input found by the fuzzers to replay";
    for (const QFileInfo& info : found) {
        const QByteArray data = contents(info);
        // Names the file in every failure raised inside the targets below, since none of them
        // carries a file name of its own.
        SCOPED_TRACE(info.fileName().toStdString());
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
        fuzzProbe(bytes, static_cast<size_t>(data.size()));
        fuzzHeader(bytes, static_cast<size_t>(data.size()));
        // Results are not checked here: a found input only has to get through every target without
        // crashing or hanging.
        fuzzThumbnail(bytes, static_cast<size_t>(data.size()));
        fuzzPlanAndWrite(bytes, static_cast<size_t>(data.size()));
    }
}

} // namespace
} // namespace qm
