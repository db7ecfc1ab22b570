#include "thumbs/ProbeJpegSize.h"

#include <QFile>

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

class FileSource {
public:
    explicit FileSource(QFile& file) : m_file(file) {}
    int get()
    {
        char c;
        return m_file.getChar(&c) ? static_cast<unsigned char>(c) : -1;
    }
    void skip(qint64 n)
    {
        const qint64 target = m_file.pos() + n;
        m_file.seek(target < 0 ? 0 : target);
    }

private:
    QFile& m_file;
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
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        throw FileOpenError("Cannot open file");
    FileSource source(file);
    walkMarkers(source, width, height);
}

void ProbeJpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height)
{
    MemorySource source(data, size);
    walkMarkers(source, width, height);
}

} // namespace qm
