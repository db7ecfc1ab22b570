// libFuzzer entry for the header reader the PDF writer decides by.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qm::fuzzHeader(data, size);
    return 0;
}
