#include "platform/windows/SpoolerJobState.h"

#include <winspool.h>

namespace qm {

namespace {

using Kind = PrinterJobState::Kind;

// A job that cannot go on until someone acts, and the words for it when the spooler gives none.
struct Stop {
    DWORD bit;
    const char* reason;
};

constexpr Stop Stops[] = {
    {JOB_STATUS_PAPEROUT, "Out of paper"},
    {JOB_STATUS_USER_INTERVENTION, "The printer needs attention"},
    {JOB_STATUS_BLOCKED_DEVQ, "The printer's driver cannot print the job"},
    {JOB_STATUS_ERROR, "The printer reports an error"},
};

} // namespace

PrinterJobState spoolerJobState(DWORD status, const wchar_t* text)
{
    PrinterJobState state;
    state.reason = text ? QString::fromWCharArray(text).trimmed() : QString();
    // The spooler cannot reach the printer: the job waits and goes on once it answers.
    state.printerNotAnswering = (status & JOB_STATUS_OFFLINE) != 0;
    if (status & (JOB_STATUS_DELETING | JOB_STATUS_DELETED)) {
        state.kind = Kind::Cancelled;
        return state;
    }
    if (status & (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE)) {
        state.kind = Kind::Completed;
        return state;
    }
    for (const Stop& stop : Stops)
        if (status & stop.bit) {
            state.kind = Kind::Stopped;
            if (state.reason.isEmpty())
                state.reason = QString::fromLatin1(stop.reason);
            return state;
        }
    if (status & JOB_STATUS_PAUSED)
        state.kind = Kind::Held;
    else if (status & (JOB_STATUS_PRINTING | JOB_STATUS_SPOOLING))
        state.kind = Kind::Processing;
    else
        state.kind = Kind::Pending;
    return state;
}

} // namespace qm
