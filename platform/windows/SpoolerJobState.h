#pragma once
// What the spooler's word on a job (JOB_INFO_1's status bits and its status text) says in the
// program's terms.
#include "platform/Printers.h"

#include <windows.h>

namespace qm {

// status: the JOB_STATUS_ bits; text: the driver's or port's own words on the job, or null.
PrinterJobState spoolerJobState(DWORD status, const wchar_t* text);

} // namespace qm
