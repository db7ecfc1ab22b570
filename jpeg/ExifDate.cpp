#include "jpeg/ExifDate.h"

#include "jpeg/TiffReader.h"

#include <QString>

namespace qm {

QDateTime exifDateTaken(const std::uint8_t* data, std::size_t size)
{
    const std::optional<TiffReader> tiff = TiffReader::ofExif(data, size);
    if (!tiff)
        return {};
    // IFD0 points at the EXIF directory (a LONG), which holds DateTimeOriginal: 20 ASCII bytes,
    // "YYYY:MM:DD HH:MM:SS" and a NUL, stored at an offset as they are longer than four.
    const std::optional<std::size_t> pointer = tiff->entry(tiff->u32(4), 0x8769);
    if (!pointer || tiff->u16(*pointer + 2) != 4)
        return {};
    const std::optional<std::size_t> entry = tiff->entry(tiff->u32(*pointer + 8), 0x9003);
    if (!entry || tiff->u16(*entry + 2) != 2 || tiff->u32(*entry + 4) < 19)
        return {};
    const std::size_t at = tiff->u32(*entry + 8);
    if (!tiff->has(at, 19))
        return {};
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(tiff->data + at), 19);
    return QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
}

} // namespace qm
