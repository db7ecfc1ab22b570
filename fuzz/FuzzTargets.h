#pragma once
// What the fuzzers run, shared with the regression test that replays their findings.
#include <cstddef>
#include <cstdint>

namespace qm {

// The size probe over arbitrary bytes.
void fuzzProbe(const std::uint8_t* data, std::size_t size);

// Load, decode at the scale the probe suggests, reduce, turn upright and compress arbitrary bytes,
// as the stored-thumbnail builder does. Codec errors are expected and caught.
void fuzzThumbnail(const std::uint8_t* data, std::size_t size);

} // namespace qm
