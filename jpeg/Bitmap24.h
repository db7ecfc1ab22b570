#pragma once
// A 24-bit bitmap: 3 bytes a pixel in blue, green, red order, rows padded to a multiple of 4 bytes
// and stored bottom-up (the row below a row lies one stride lower in memory).
#include <cstdint>
#include <vector>

namespace qm {

class Bitmap24 {
public:
    Bitmap24() = default;
    Bitmap24(int width, int height) { setSize(width, height); }

    // Sizes the bitmap and clears it to black. Throws std::bad_alloc when it cannot be had.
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

    bool operator==(const Bitmap24& other) const = default;

private:
    std::size_t rowOffset(int y) const { return static_cast<std::size_t>(m_height - 1 - y) * m_stride; }

    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    std::vector<std::uint8_t> m_data;
};

} // namespace qm
