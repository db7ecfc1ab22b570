#include "platform/windows/SpoolerJobState.h"

#include <gtest/gtest.h>
#include <winspool.h>

namespace qm {
namespace {

using Kind = PrinterJobState::Kind;

// The spooler's bits as the Done page reads them: the state that matters most wins, a stop
// carries the spooler's words or its own, and a printer offline is said so whatever else holds.
TEST(SpoolerJobStateTest, TheStatusBitsSayWhatTheJobDoes)
{
    const struct {
        DWORD status;
        const wchar_t* text;
        Kind kind;
        const char* reason;
        bool notAnswering;
    } cases[] = {
        {0, nullptr, Kind::Pending, "", false},
        {JOB_STATUS_SPOOLING, nullptr, Kind::Processing, "", false},
        {JOB_STATUS_PRINTING, L"Printing page 2 ", Kind::Processing, "Printing page 2", false},
        {JOB_STATUS_PAUSED, nullptr, Kind::Held, "", false},
        {JOB_STATUS_PAPEROUT | JOB_STATUS_PRINTING, nullptr, Kind::Stopped, "Out of paper", false},
        {JOB_STATUS_ERROR, L"Paper jam in tray 2", Kind::Stopped, "Paper jam in tray 2", false},
        {JOB_STATUS_BLOCKED_DEVQ, nullptr, Kind::Stopped, "The printer's driver cannot print the job", false},
        {JOB_STATUS_USER_INTERVENTION, nullptr, Kind::Stopped, "The printer needs attention", false},
        {JOB_STATUS_OFFLINE | JOB_STATUS_PRINTING, nullptr, Kind::Processing, "", true},
        {JOB_STATUS_DELETING | JOB_STATUS_PRINTING, nullptr, Kind::Cancelled, "", false},
        {JOB_STATUS_PRINTED, nullptr, Kind::Completed, "", false},
        {JOB_STATUS_COMPLETE | JOB_STATUS_ERROR, nullptr, Kind::Completed, "", false},
    };
    for (const auto& c : cases) {
        const PrinterJobState state = spoolerJobState(c.status, c.text);
        EXPECT_EQ(state.kind, c.kind) << std::hex << c.status;
        EXPECT_EQ(state.reason.toStdString(), c.reason) << std::hex << c.status;
        EXPECT_EQ(state.printerNotAnswering, c.notAnswering) << std::hex << c.status;
    }
}

} // namespace
} // namespace qm
