/*
 * Accepts a JPEG's joined colour profile only when its chunks are numbered 1 to n in order, its
 * stored size equals its length, it has the profile signature and its colour space matches the
 * component count; anything else yields an empty array.
 */
#include "pdf/IccProfile.h"

#include <cstring>

namespace qm {

bool iccProfileFits(const QByteArray& profile, int components)
{
    if (profile.size() < 128)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(profile.constData());
    // Big-endian: bytes 00 00 02 30 give 560.
    const quint32 size = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
    if (size != static_cast<quint32>(profile.size()) || std::memcmp(p + 36, "acsp", 4) != 0)
        return false;
    const char* space = components == 1 ? "GRAY" : components == 3 ? "RGB " : components == 4 ? "CMYK" : nullptr;
    return space && std::memcmp(p + 16, space, 4) == 0;
}

QByteArray iccProfileFor(const RegularFile& file, const JpegHeader& header)
{
    const std::vector<IccChunk>& chunks = header.icc; // in sequence order
    const int count = static_cast<int>(chunks.size());
    // Chunk i must carry sequence i+1 and the total count.
    for (int i = 0; i < count; ++i)
        if (chunks[static_cast<size_t>(i)].sequence != i + 1 || chunks[static_cast<size_t>(i)].count != count)
            return {};
    const QByteArray profile = readIccProfile(file, header);
    return iccProfileFits(profile, header.components) ? profile : QByteArray();
}

} // namespace qm
