// libFuzzer entry for the stored-thumbnail builder: probe, load, decode, reduce and encode.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qm::fuzzThumbnail(data, size);
    return 0;
}
