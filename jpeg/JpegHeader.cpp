#include "jpeg/JpegHeader.h"

#include "jpeg/ExifDate.h"
#include "jpeg/ExifOrientation.h"
#include "jpeg/JpegError.h"
#include "jpeg/ProgressiveScan.h"

#include <algorithm>
#include <cstring>

namespace qm {

namespace {

// Random access over bytes in memory.
class MemoryReader {
public:
    MemoryReader(const char* data, qint64 size) : m_data(data), m_size(size) {}
    qint64 read(qint64 offset, char* buffer, qint64 count) const
    {
        const qint64 n = std::clamp<qint64>(m_size - offset, 0, count);
        if (n > 0)
            std::memcpy(buffer, m_data + offset, static_cast<size_t>(n));
        return n;
    }

private:
    const char* m_data;
    qint64 m_size;
};

// Random access over a file, through a window kept in memory: the walk reads small pieces in order.
class FileReader {
public:
    explicit FileReader(const RegularFile& file) : m_file(file) {}
    qint64 read(qint64 offset, char* buffer, qint64 count)
    {
        if (offset < m_start || offset + count > m_start + m_window.size()) {
            m_start = offset;
            m_window.resize(static_cast<qsizetype>(std::max<qint64>(count, Window)));
            m_window.resize(static_cast<qsizetype>(m_file.readAt(offset, m_window.data(), m_window.size())));
        }
        const qint64 n = std::clamp<qint64>(m_start + m_window.size() - offset, 0, count);
        std::memcpy(buffer, m_window.constData() + (offset - m_start), static_cast<size_t>(n));
        return n;
    }

private:
    static constexpr qint64 Window = 64 * 1024;
    const RegularFile& m_file;
    QByteArray m_window;
    qint64 m_start = 0;
};

bool isStartOfFrame(int m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

int u16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

void readFrame(JpegHeader& h, int marker, const std::uint8_t* p, qint64 length)
{
    if (h.hasFrame || length < 6)
        return;
    h.hasFrame = true;
    h.frameMarker = marker;
    h.samplePrecision = p[0];
    h.height = u16(p + 1);
    h.width = u16(p + 3);
    h.components = p[5];
    h.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    h.lossless = marker == 0xC3 || marker == 0xC7 || marker == 0xCB || marker == 0xCF;
    h.arithmetic = marker >= 0xC9;
    h.hierarchical = (marker >= 0xC5 && marker <= 0xC7) || marker >= 0xCD;
    for (int c = 0; c < h.components && 6 + 3 * c + 2 < length; ++c) {
        const int factors = p[6 + 3 * c + 1];
        const int horizontal = factors >> 4, vertical = factors & 0x0F;
        h.validSampling = h.validSampling && horizontal >= 1 && horizontal <= 4 && vertical >= 1 && vertical <= 4;
        const int table = p[6 + 3 * c + 2];
        h.quantTablesUsed |= static_cast<std::uint8_t>(table < 4 ? 1 << table : 0x80);
    }
}

// The table numbers a DQT segment defines: each table is a byte of precision and number, then 64
// values of one or two bytes.
std::uint8_t quantTablesIn(const std::uint8_t* p, qint64 length)
{
    std::uint8_t defined = 0;
    for (qint64 at = 0; at < length;) {
        const int precision = p[at] >> 4, table = p[at] & 0x0F;
        const qint64 size = 1 + 64 * (precision ? 2 : 1);
        if (at + size > length || table > 3)
            break;
        defined |= static_cast<std::uint8_t>(1 << table);
        at += size;
    }
    return defined;
}

// libjpeg's rule: JFIF means YCbCr, an Adobe marker says by its transform, else the component
// identifiers decide.
JpegColourSpace colourSpaceOf(const JpegHeader& h, bool jfif, const std::uint8_t* ids)
{
    switch (h.components) {
    case 1:
        return JpegColourSpace::Grey;
    case 3:
        if (jfif)
            return JpegColourSpace::YCbCr;
        if (h.adobeMarker)
            return h.adobeTransform == 0 ? JpegColourSpace::RGB : JpegColourSpace::YCbCr;
        return ids[0] == 'R' && ids[1] == 'G' && ids[2] == 'B' ? JpegColourSpace::RGB : JpegColourSpace::YCbCr;
    case 4:
        return h.adobeMarker && h.adobeTransform == 2 ? JpegColourSpace::YCCK : JpegColourSpace::CMYK;
    default:
        return JpegColourSpace::Unknown;
    }
}

// How much of a segment the walk looks at: the whole of a frame, a table or the first EXIF block,
// only the identifying head of the rest. Nothing else is read, so a header of many segments costs
// no memory beyond one segment.
qint64 bytesWanted(int marker, qint64 length, bool exifSeen)
{
    if (isStartOfFrame(marker) || marker == 0xDB || marker == 0xDA || (marker == 0xE1 && !exifSeen))
        return length;
    switch (marker) {
    case 0xE0:
        return std::min<qint64>(length, 5);
    case 0xE2:
        return std::min<qint64>(length, 14);
    case 0xEE:
        return std::min<qint64>(length, 12);
    default:
        return 0;
    }
}

void readIccChunk(JpegHeader& h, qint64 payload, qint64 length, const std::uint8_t* p)
{
    ++h.iccSegments;
    h.iccBytes += length - 14;
    if (h.iccSegments <= MaxIccChunks)
        h.icc.push_back(IccChunk{payload + 14, length - 14, p[12], p[13]});
    else
        h.icc.clear(); // more chunks than one profile has: there is no profile to keep
}

template <class Reader>
JpegHeader walk(Reader& in)
{
    std::uint8_t b[4];
    if (in.read(0, reinterpret_cast<char*>(b), 2) != 2 || b[0] != 0xFF || b[1] != 0xD8)
        throw JpegError("Not a JPEG file");
    JpegHeader h;
    bool jfif = false, exifSeen = false;
    std::uint8_t ids[3] = {0, 0, 0};
    QByteArray segment;
    qint64 at = 2;
    for (;;) {
        // A marker is one or more 0xFF bytes and a code; stray bytes before it are skipped as
        // libjpeg skips them.
        if (in.read(at, reinterpret_cast<char*>(b), 1) != 1)
            break;
        ++at;
        if (b[0] != 0xFF)
            continue;
        int marker = 0xFF;
        while (marker == 0xFF) {
            if (in.read(at, reinterpret_cast<char*>(b), 1) != 1)
                break;
            ++at;
            marker = b[0];
        }
        if (marker == 0xDA)
            h.scanOffset = at - 2;
        if (marker == 0xFF || marker == 0xD9)
            break; // the end of the file or of the picture: the header is over
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length follows
        if (in.read(at, reinterpret_cast<char*>(b), 2) != 2 || u16(b) < 2)
            break;
        const qint64 length = u16(b) - 2;
        const qint64 payload = at + 2;
        at = payload + length;
        h.definesHierarchy = h.definesHierarchy || marker == 0xDE;
        const qint64 wanted = bytesWanted(marker, length, exifSeen);
        segment.resize(static_cast<qsizetype>(wanted));
        if (wanted > 0 && in.read(payload, segment.data(), wanted) != wanted)
            break;
        const auto* p = reinterpret_cast<const std::uint8_t*>(segment.constData());
        if (marker == 0xDA) {
            h.validScan = h.lossless || validScan(p, length, h.progressive);
            break; // the scan data follows (an empty scan header too): the header is over
        }
        if (wanted == 0)
            continue;
        if (isStartOfFrame(marker)) {
            readFrame(h, marker, p, length);
            for (int i = 0; i < 3 && 6 + 3 * i < length; ++i)
                ids[i] = p[6 + 3 * i];
        } else if (marker == 0xDB) {
            h.quantTablesDefined |= quantTablesIn(p, length);
        } else if (marker == 0xE0 && wanted == 5 && std::memcmp(p, "JFIF\0", 5) == 0) {
            jfif = true;
        } else if (marker == 0xE1 && length >= 6 && std::memcmp(p, "Exif\0\0", 6) == 0) {
            // The first EXIF segment counts, as readers take it.
            exifSeen = true;
            const int o = exifOrientation(p, static_cast<size_t>(length));
            h.orientation = o >= 1 && o <= 8 ? o : 1;
            h.taken = exifDateTaken(p, static_cast<size_t>(length));
        } else if (marker == 0xE2 && length > 14 && std::memcmp(p, "ICC_PROFILE\0", 12) == 0) {
            readIccChunk(h, payload, length, p);
        } else if (marker == 0xEE && wanted == 12 && std::memcmp(p, "Adobe", 5) == 0) {
            h.adobeMarker = true;
            h.adobeTransform = p[11];
        }
    }
    std::stable_sort(h.icc.begin(), h.icc.end(),
                     [](const IccChunk& a, const IccChunk& b) { return a.sequence < b.sequence; });
    h.jfif = jfif;
    h.colourSpace = colourSpaceOf(h, jfif, ids);
    return h;
}

} // namespace

JpegHeader parseJpegHeader(const char* data, qint64 size)
{
    MemoryReader reader(data, size);
    return walk(reader);
}

JpegHeader readJpegHeader(const RegularFile& file)
{
    FileReader reader(file);
    return walk(reader);
}

QByteArray readIccProfile(const RegularFile& file, const JpegHeader& header)
{
    QByteArray profile;
    for (const IccChunk& chunk : header.icc) {
        const qsizetype start = profile.size();
        profile.resize(start + static_cast<qsizetype>(chunk.length));
        if (file.readAt(chunk.offset, profile.data() + start, chunk.length) != chunk.length)
            return {};
    }
    return profile;
}

} // namespace qm
