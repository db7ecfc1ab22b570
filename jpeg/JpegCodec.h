#pragma once
// A JPEG codec object over libjpeg: load a file or memory, decode at 1/1 .. 1/8 into a Bitmap24,
// compress a Bitmap24 (at quality 80 unless told otherwise). Not thread-safe: one object per thread.
#include "jpeg/Bitmap24.h"
#include "jpeg/JpegError.h"
#include "jpeg/JpegHeader.h"

#include <QByteArray>

#include <atomic>

namespace qm {

class JpegCodec {
public:
    // Memory a single decode may take by default, for libjpeg's own buffers and for the bitmap.
    static constexpr long DefaultMemoryLimit = 512L * 1024 * 1024;
    // The largest file a load reads.
    static constexpr qint64 MaxFileSize = 1024LL * 1024 * 1024;
    // A decode gives up after this many progressive scans: a few kilobytes can hold tens of
    // thousands of scans, each of which costs a pass over the whole picture.
    static constexpr int MaxScans = 1000;

    // 1, 2, 4 or 8: the picture decodes at 1/scale of its size.
    void setScale(int denominator) { m_scale = denominator; }
    int scale() const { return m_scale; }

    // The memory one decode may take; a picture that needs more fails to decode.
    void setMemoryLimit(long bytes) { m_memoryLimit = bytes; }
    // The largest compressed result; a larger one fails to compress.
    void setCompressLimit(qint64 bytes) { m_compressLimit = bytes; }
    // While the flag is true a running decode gives up with JpegStopped. Read from the decoding
    // thread while any thread may set it; the flag must outlive the codec.
    void setStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }

    // Reads the whole file and its header. Throws JpegError when the file cannot be read, is not a
    // regular file, is larger than MaxFileSize, or its header is not a JPEG header the decoder accepts.
    void loadFromFile(const QByteArray& path);
    void loadFromMemory(const QByteArray& data);

    // The loaded picture's header, and its size at the current scale (each side divided by the
    // scale, rounded up).
    const JpegHeader& header() const { return m_header; }
    int width() const { return m_header.width; }
    int height() const { return m_header.height; }
    int scaledWidth() const;
    int scaledHeight() const;
    bool progressive() const { return m_header.progressive; }
    int orientation() const { return m_header.orientation; }

    // Decodes the loaded picture at the current scale into target, which it sizes. Grey pictures
    // come out grey, CMYK and YCCK as RGB. Throws JpegError on a decoder error, a picture larger
    // than the memory limit or more than MaxScans scans, and JpegStopped when asked to stop.
    void decode(Bitmap24& target) const;

    // The quality compress encodes at, 1 .. 100.
    void setQuality(int quality) { m_quality = quality; }

    // Compresses a bitmap at the quality (80 unless set) with baseline tables, progressive when the file loaded last
    // was progressive. Throws JpegError.
    QByteArray compress(const Bitmap24& picture) const;

private:
    QByteArray m_data;
    JpegHeader m_header;
    int m_scale = 1;
    int m_quality = 80;
    long m_memoryLimit = DefaultMemoryLimit;
    qint64 m_compressLimit = 256LL * 1024 * 1024;
    const std::atomic<bool>* m_stop = nullptr;
};

} // namespace qm
