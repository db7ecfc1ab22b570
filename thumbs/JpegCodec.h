#pragma once
// A JPEG codec object over libjpeg: load a file or memory, decode at 1/1 .. 1/8 into a Bitmap24,
// compress a Bitmap24 at quality 80. Not thread-safe: one object per thread.
#include "thumbs/Bitmap24.h"

#include <QByteArray>

#include <stdexcept>

namespace qm {

// A decoder or encoder error (not a warning: a truncated file still decodes as far as it goes).
class JpegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JpegCodec {
public:
    // Memory a single decode may take for libjpeg's own buffers and for the bitmap it fills.
    static constexpr long DecodeMemoryLimit = 512L * 1024 * 1024;
    // The largest file a load reads.
    static constexpr qint64 MaxFileSize = 1024LL * 1024 * 1024;

    // 1, 2, 4 or 8: the picture decodes at 1/scale of its size.
    void setScale(int denominator) { m_scale = denominator; }
    int scale() const { return m_scale; }

    // Reads the whole file and its header. Throws JpegError when the file cannot be read, is larger
    // than MaxFileSize, or its header is not a JPEG header the decoder accepts.
    void loadFromFile(const QByteArray& path);
    void loadFromMemory(const QByteArray& data);

    // The loaded picture: its size, the size at the current scale (each side divided by the scale,
    // rounded up), whether it is progressive, and its EXIF orientation (1 when none).
    int width() const { return m_width; }
    int height() const { return m_height; }
    int scaledWidth() const;
    int scaledHeight() const;
    bool progressive() const { return m_progressive; }
    int orientation() const { return m_orientation; }

    // Decodes the loaded picture at the current scale into target, which it sizes. Grey pictures
    // come out grey, CMYK and YCCK as RGB. Throws JpegError on a decoder error or a picture larger
    // than the memory limit.
    void decode(Bitmap24& target) const;

    // Compresses a bitmap at quality 80 with baseline tables, progressive when the file loaded last
    // was progressive. Throws JpegError.
    QByteArray compress(const Bitmap24& picture) const;

private:
    void readHeader();

    QByteArray m_data;
    int m_scale = 1;
    int m_width = 0;
    int m_height = 0;
    bool m_progressive = false;
    int m_orientation = 1;
};

} // namespace qm
