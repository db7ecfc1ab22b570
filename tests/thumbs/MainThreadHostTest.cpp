/*
 * Tests MainThreadHost, through which decode threads show a message box on the main thread and
 * wait for it. workerStarting and workerEnded bracket the work, and serveUntilEnded on the main
 * thread shows each pending message through the message-box interface until the end is announced.
 */
#include "thumbs/MainThreadHost.h"
#include "fakes/FakeMessageBoxes.h"

#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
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
    // Serving starts only once the message is already pending, so a box asked for before serving
    // must still be shown.
    host.serveUntilEnded();
    worker.join();
    EXPECT_EQ(boxes.messages, QStringList{QStringLiteral("An error occured when dealing with: /x.jpg")});
    EXPECT_FALSE(host.hasPendingMessage());
}

TEST(MainThreadHostTest, BoxesFromTwoDecodeThreadsAreShownOneAfterTheOtherNoneLost)
{
    QObject window;
    FakeMessageBoxes boxes;
    MainThreadHost host(window, boxes);
    host.workerStarting();
    std::atomic<int> done{0};
    const auto fail = [&](const char* path) {
        host.showMessageAndWait(QStringLiteral("An error occured when dealing with: ") + QLatin1String(path));
        // Only the second thread to finish announces the end, so serving must continue until both
        // boxes have been shown.
        if (++done == 2)
            host.workerEnded();
    };
    std::thread first(fail, "/a.jpg");
    std::thread second(fail, "/b.jpg");
    host.serveUntilEnded();
    first.join();
    second.join();
    ASSERT_EQ(boxes.messages.size(), 2);
    EXPECT_TRUE(boxes.messages.contains(QStringLiteral("An error occured when dealing with: /a.jpg")));
    EXPECT_TRUE(boxes.messages.contains(QStringLiteral("An error occured when dealing with: /b.jpg")));
}

} // namespace
} // namespace qm
