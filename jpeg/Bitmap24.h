#pragma once
// A 24-bit bitmap: 3 bytes a pixel in blue, green, red order, rows padded to a multiple of 4 bytes
// and stored bottom-up (the row below a row lies one stride lower in memory).
#include <cstdint>
#include <memory>
#include <vector>

namespace qm {

class MemoryShare;

class Bitmap24 {
public:
    Bitmap24() = default;
    Bitmap24(int width, int height) { setSize(width, height); }

    // Sizes the bitmap and clears it to black; a share it held goes with the old pixels. Throws
    // std::bad_alloc when it cannot be had.
    void setSize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }

    // Row y counted from the top.
    std::uint8_t* scanLine(int y) { return m_data.data() + rowOffset(y); }
    const std::uint8_t* scanLine(int y) const { return m_data.data() + rowOffset(y); }
    // The whole buffer, starting with the bottom row.
    const std::uint8_t* bits() const { return m_data.data(); }
    std::uint8_t* bits() { return m_data.data(); }

    static int strideFor(int width) { return ((24 * width + 31) & ~31) / 8; }

    // The pixels compare; where their memory was counted does not.
    bool operator==(const Bitmap24& other) const
    {
        return m_width == other.m_width && m_height == other.m_height && m_data == other.m_data;
    }

    // Keeps the share of a memory budget that the pixels were counted in until they are freed or
    // sized anew.
    void holdShare(std::shared_ptr<MemoryShare> share) { m_share = std::move(share); }

private:
    std::size_t rowOffset(int y) const { return static_cast<std::size_t>(m_height - 1 - y) * m_stride; }

    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    // Declared before the pixels, so it is given back after they are freed.
    std::shared_ptr<MemoryShare> m_share;
    std::vector<std::uint8_t> m_data;
};

} // namespace qm
