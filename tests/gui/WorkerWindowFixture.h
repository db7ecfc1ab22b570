#pragma once
// The main window on a folder of pictures, its run building the thumbnails on one thread or on a
// pool of two (the parameter, through QUILLMERE_THUMB_THREADS).
#include "fixtures/JpegFixtures.h"
#include "gui/MainWindowFixture.h"
#include "platform/PathText.h"

namespace qm {

class WorkerWindowTest : public MainWindowFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        qputenv("QUILLMERE_THUMB_THREADS", QByteArray::number(GetParam()));
        MainWindowFixture::SetUp();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        qunsetenv("QUILLMERE_THUMB_THREADS");
    }
    // The run's thread, and with a pool each of its decode threads, lowered their priority.
    int runningThreads() const { return GetParam() == 1 ? 1 : 1 + GetParam(); }
    void writeJpeg(const QByteArray& name, const QByteArray& bytes)
    {
        ASSERT_TRUE(fixtures::writeFile(pathBytes(dir.path()) + '/' + name, bytes));
    }
    bool allFinished() const
    {
        for (const auto& record : window->ThumbList)
            if (!record->HasThumb.load(std::memory_order_acquire))
                return false;
        return true;
    }
};

} // namespace qm
