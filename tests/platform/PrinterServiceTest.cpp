// The printer service's questions: each receiver keeps its own while the server is busy, and a
// receiver hears of an error before the error's box runs an event loop of its own.
#include "platform/PrinterService.h"
#include "fakes/FakePrinters.h"

#include "QtChecks.h"
#include <QSemaphore>

#include <chrono>
#include <stdexcept>

namespace qm {
namespace {

class PrinterServiceTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(service.shutDown(std::chrono::seconds(30))); }

    // Keeps the service's thread inside a question of its own until the test lets it go.
    void holdTheServer()
    {
        service.ask<int>(
            PrinterService::Question::JobState,
            [this](Printers&) {
                inside.release();
                leave.acquire();
                return 0;
            },
            &holder, [](int) {});
        ASSERT_TRUE(inside.tryAcquire(1, 30000));
    }
    void askForListing(QObject& receiver, const QString& answer, QStringList& heard)
    {
        service.ask<QString>(
            PrinterService::Question::Printers, [answer](Printers&) { return answer; }, &receiver,
            [&heard](const QString& said) { heard.append(said); });
    }

    FakePrinters printers;
    QStringList events; // what receivers and the error report saw, in order
    PrinterService service{printers, [this](std::exception_ptr) { events.append(QStringLiteral("box")); }};
    QObject holder;
    QSemaphore inside, leave;
};

TEST_F(PrinterServiceTest, AQuestionReplacesOnlyItsOwnReceiversEarlierOneOfTheSameKind)
{
    QObject window, wizard;
    QStringList heardByWindow, heardByWizard;
    ASSERT_NO_FATAL_FAILURE(holdTheServer());
    askForListing(window, QStringLiteral("window's first"), heardByWindow);
    askForListing(wizard, QStringLiteral("wizard's"), heardByWizard);
    askForListing(window, QStringLiteral("window's second"), heardByWindow);
    leave.release();
    QTRY_COMPARE(heardByWizard, QStringList{QStringLiteral("wizard's")});
    QTRY_COMPARE(heardByWindow, QStringList{QStringLiteral("window's second")});
}

TEST_F(PrinterServiceTest, TheReceiverHearsOfAnErrorBeforeItsBoxIsShown)
{
    QObject receiver;
    service.ask<int>(
        PrinterService::Question::Printers,
        [](Printers&) -> int { throw std::runtime_error("The print server said: Forbidden"); }, &receiver,
        [this](int) { events.append(QStringLiteral("answer")); },
        [this](const QString& error) { events.append(QStringLiteral("told: ") + error); });
    QTRY_COMPARE(events.size(), 2);
    EXPECT_EQ(events, (QStringList{QStringLiteral("told: The print server said: Forbidden"), QStringLiteral("box")}));
}

} // namespace
} // namespace qm
