// libFuzzer entry for the PDF job: planning and writing a full page and a contact sheet.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qm::fuzzPlanAndWrite(data, size);
    return 0;
}
