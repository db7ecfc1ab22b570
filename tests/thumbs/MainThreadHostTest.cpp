#include "thumbs/MainThreadHost.h"
#include "fakes/FakeMessageBoxes.h"

#include <QObject>

#include <gtest/gtest.h>
#include <thread>

namespace qm {
namespace {

TEST(MainThreadHostTest, StoppingWhileTheWorkerWaitsOnItsBoxShowsTheBoxAndThenEnds)
{
    QObject window;
    FakeMessageBoxes boxes;
    MainThreadHost host(window, boxes);
    host.workerStarting();
    std::thread worker([&host] {
        host.showMessageAndWait(QStringLiteral("An error occured when dealing with: /x.jpg"));
        host.workerEnded();
    });
    // The main thread is busy elsewhere (no event loop runs) until the box is waiting.
    while (!host.hasPendingMessage())
        std::this_thread::yield();
    host.serveUntilEnded();
    worker.join();
    EXPECT_EQ(boxes.messages, QStringList{QStringLiteral("An error occured when dealing with: /x.jpg")});
    EXPECT_FALSE(host.hasPendingMessage());
}

} // namespace
} // namespace qm
