// libFuzzer entry for the size probe.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qm::fuzzProbe(data, size);
    return 0;
}
