#pragma once
// The TIFF block inside an EXIF APP1 segment: its byte order, and bounds-checked reads of its
// numbers and directory entries.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace qm {

struct TiffReader {
    const std::uint8_t* data;
    std::size_t size;
    bool bigEndian;

    // The TIFF block of an APP1 segment's data ("Exif\0\0" and a TIFF header), or none.
    static std::optional<TiffReader> ofExif(const std::uint8_t* segment, std::size_t length)
    {
        if (length < 14 || std::memcmp(segment, "Exif\0\0", 6) != 0)
            return std::nullopt;
        TiffReader tiff{segment + 6, length - 6, false};
        if (tiff.data[0] == 'M' && tiff.data[1] == 'M')
            tiff.bigEndian = true;
        else if (!(tiff.data[0] == 'I' && tiff.data[1] == 'I'))
            return std::nullopt;
        if (tiff.u16(2) != 42)
            return std::nullopt;
        return tiff;
    }

    bool has(std::size_t offset, std::size_t length) const { return offset <= size && length <= size - offset; }
    unsigned u16(std::size_t offset) const
    {
        return bigEndian ? (data[offset] << 8) | data[offset + 1] : data[offset] | (data[offset + 1] << 8);
    }
    std::uint32_t u32(std::size_t offset) const
    {
        return bigEndian ? (std::uint32_t(u16(offset)) << 16) | u16(offset + 2)
                         : u16(offset) | (std::uint32_t(u16(offset + 2)) << 16);
    }
    // The offset of the 12-byte entry of a tag in the directory at ifd, or none.
    std::optional<std::size_t> entry(std::size_t ifd, unsigned tag) const
    {
        if (!has(ifd, 2))
            return std::nullopt;
        const unsigned entries = u16(ifd);
        for (unsigned i = 0; i < entries; ++i) {
            const std::size_t at = ifd + 2 + 12 * std::size_t(i);
            if (!has(at, 12))
                return std::nullopt;
            if (u16(at) == tag)
                return at;
        }
        return std::nullopt;
    }
};

} // namespace qm
