#include "thumbs/ProbeJpegSize.h"

#include "platform/RegularFile.h"

namespace qm {

namespace {

// Start-of-frame markers: every SOF kind, not DHT (C4), JPG (C8) or DAC (CC).
bool isStartOfFrame(int b) { return b >= 0xC0 && b <= 0xCF && b != 0xC4 && b != 0xC8 && b != 0xCC; }

// A 16-bit big-endian value; false when the source ends inside it (missing bytes count as 0).
template <class Source>
bool read16(Source& in, int& value)
{
    const int hi = in.get(), lo = in.get();
    value = (hi < 0 ? 0 : hi << 8) | (lo < 0 ? 0 : lo);
    return hi >= 0 && lo >= 0;
}

// Reads through a byte source that gives one byte at a time (-1 at the end) and moves by an offset.
template <class Source>
void walkMarkers(Source& in, int& width, int& height)
{
    int first = in.get(), second = in.get();
    if (first != 0xFF || second != 0xD8)
        return;
    int b = in.get();
    bool delivered = b >= 0;
    while (b == 0xFF && delivered) {
        const int next = in.get();
        delivered = next >= 0;
        if (!delivered)
            break; // the end of the file: b stays 0xFF and the walk ends
        b = next;
        if (b == 0xFF)
            continue; // a fill byte
        if (isStartOfFrame(b)) {
            in.skip(3); // segment length and sample precision
            int h = 0, w = 0;
            if (read16(in, h) && read16(in, w)) {
                height = h;
                width = w;
            }
            break;
        }
        if (b == 0x01 || (b >= 0xD0 && b <= 0xD7)) {
            b = 0xFF; // markers without a length
            continue;
        }
        int length = 0;
        if (!read16(in, length))
            break;           // the file ends inside the length: nothing more to walk
        in.skip(length - 2); // backwards for a length of 0 or 1
        const int after = in.get();
        if (after >= 0)
            b = after;
    }
}

// Reads the file a block at a time: the walk asks for one byte after another.
class FileSource {
public:
    explicit FileSource(const RegularFile& file) : m_file(file) {}
    int get()
    {
        if (m_pos < m_blockStart || m_pos >= m_blockStart + m_block.size()) {
            m_blockStart = m_pos;
            m_block.resize(BlockSize);
            m_block.resize(static_cast<qsizetype>(m_file.readAt(m_pos, m_block.data(), BlockSize)));
            if (m_block.isEmpty())
                return -1;
        }
        return static_cast<unsigned char>(m_block[static_cast<qsizetype>(m_pos++ - m_blockStart)]);
    }
    void skip(qint64 n) { m_pos = m_pos + n < 0 ? 0 : m_pos + n; }

private:
    static constexpr qint64 BlockSize = 4096;
    const RegularFile& m_file;
    QByteArray m_block;
    qint64 m_blockStart = 0;
    qint64 m_pos = 0;
};

class MemorySource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    int get() { return m_pos < m_size ? m_data[m_pos++] : -1; }
    void skip(long long n)
    {
        const long long target = static_cast<long long>(m_pos) + n;
        m_pos = target < 0 ? 0 : static_cast<std::size_t>(target);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace

void ProbeJpegSize(const QByteArray& path, int& width, int& height)
{
    try {
        const RegularFile file(path);
        FileSource source(file);
        walkMarkers(source, width, height);
    } catch (const FileReadError& error) {
        // Something that is no regular file has no frame to find; the load refuses it.
        if (error.kind() == FileReadError::Kind::NotRegular)
            return;
        throw FileOpenError(error.what());
    }
}

void ProbeJpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height)
{
    MemorySource source(data, size);
    walkMarkers(source, width, height);
}

} // namespace qm
