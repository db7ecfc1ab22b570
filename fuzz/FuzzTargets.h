#pragma once
// What the fuzzers run, shared with the regression test that replays their findings.
#include <cstddef>
#include <cstdint>

namespace qm {

// The size probe over arbitrary bytes.
void fuzzProbe(const std::uint8_t* data, std::size_t size);

// The header reader over arbitrary bytes.
void fuzzHeader(const std::uint8_t* data, std::size_t size);

// Arbitrary bytes written to a file and handed to the real stored-thumbnail builder, with a small
// decode memory limit so that inputs claiming huge pictures fail fast. True when a thumbnail was
// built.
bool fuzzThumbnail(const std::uint8_t* data, std::size_t size);

// Arbitrary bytes written to a file and planned and written as a PDF into memory twice: a full
// page, and a contact sheet of its small copy with its name under it. True when both wrote a PDF.
bool fuzzPlanAndWrite(const std::uint8_t* data, std::size_t size);

} // namespace qm
