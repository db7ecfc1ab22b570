#pragma once
// A JPEG codec object over libjpeg: load a file or memory, decode at 1/1 .. 1/8 into a Bitmap24,
// compress a Bitmap24 (at quality 80 unless told otherwise). A file is never read whole: the
// decoder reads it piece by piece as it needs the data. Not thread-safe: one object per thread.
#include "jpeg/Bitmap24.h"
#include "jpeg/JpegError.h"
#include "jpeg/JpegHeader.h"
#include "jpeg/MemoryBudget.h"

#include "platform/RegularFile.h"

#include <QByteArray>

#include <atomic>
#include <optional>

namespace qm {

class JpegCodec {
public:
    // Memory a single decode may take by default, for libjpeg's own buffers and for the bitmap.
    static constexpr long DefaultMemoryLimit = 512L * 1024 * 1024;
    // Memory a decode that makes something smaller than the picture (a thumbnail, a zoomed frame)
    // may take: a progressive picture keeps its coefficients at full size whatever the scale, so a
    // 615 KB file of 9000 x 9000 pixels would take 250 MB or more on each decode thread. Two decode
    // threads stay within 400 MB with the window's own; a 50 MP baseline picture, or a 24 MP
    // progressive one, still fits at full size.
    static constexpr long ReducedMemoryLimit = 160L * 1024 * 1024;
    // A decode may give this many times the pixels its caller needs, and at least
    // MinDecodePixels: libjpeg scales by 1/8 at most, so a header can claim far more than any use.
    // The floor keeps what a carried-over size decodes at full size (a 24 MP photo whose frame the
    // probe cannot find).
    static constexpr qint64 NeedFactor = 64;
    static constexpr qint64 MinDecodePixels = 50'000'000;
    // A decode gives up after this many progressive scans: a few kilobytes can hold tens of
    // thousands of scans, each of which costs a pass over the whole picture.
    static constexpr int MaxScans = 1000;

    // 1, 2, 4 or 8: the picture decodes at 1/scale of its size.
    void setScale(int denominator) { m_scale = denominator; }
    int scale() const { return m_scale; }

    // The memory one decode may take; a picture that needs more fails to decode.
    void setMemoryLimit(long bytes) { m_memoryLimit = bytes; }
    // A budget that decodes on other threads share too (none: only the limit above bounds a
    // decode). A decode waits for its share of it, and the bitmap it makes keeps the share of its
    // pixels until they are freed; the budget must outlive them.
    void setMemoryBudget(MemoryBudget* budget) { m_budget = budget; }
    // The pixels the caller needs of a decode (a thumbnail's, a cell's); a decode at the current
    // scale giving far more (see NeedFactor) fails before anything is allocated. 0: any number
    // within the memory limit.
    void setNeededPixels(qint64 pixels) { m_neededPixels = pixels; }
    // The largest compressed result; a larger one fails to compress.
    void setCompressLimit(qint64 bytes) { m_compressLimit = bytes; }
    // While the flag is true a running decode gives up with JpegStopped. Read from the decoding
    // thread while any thread may set it; the flag must outlive the codec.
    void setStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }

    // Opens the file and reads its header; the file stays open for the decode, which reads its data
    // as it goes. Throws JpegError when the file cannot be read, is not a regular file, or its
    // header is not a JPEG header the decoder accepts.
    void loadFromFile(const QByteArray& path);
    // The same on a file the caller opened, read no further than end; the file must stay open
    // until the codec loads another picture or ends.
    void loadFromOpenFile(const RegularFile& file, qint64 end);
    void loadFromMemory(const QByteArray& data);

    // Reads the file's header as the decoder reads it (two frame headers, a segment of the wrong
    // length...). Throws JpegError with the decoder's reason, FileReadError.
    static void checkHeader(const RegularFile& file);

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
    // than the memory limit or far larger than needed, more than MaxScans scans, a bitmap that
    // cannot be had, and JpegStopped when asked to stop (also while it waits for its share of the
    // budget).
    void decode(Bitmap24& target) const;

    // The quality compress encodes at, 1 .. 100.
    void setQuality(int quality) { m_quality = quality; }

    // Compresses a bitmap at the quality (80 unless set) with baseline tables, progressive when the file loaded last
    // was progressive. Throws JpegError.
    QByteArray compress(const Bitmap24& picture) const;

private:
    void load(const char* data, qint64 size, const RegularFile* file, qint64 end);

    // The picture is in m_data, or in m_file (m_ownFile when the codec opened it) up to m_end.
    QByteArray m_data;
    std::optional<RegularFile> m_ownFile;
    const RegularFile* m_file = nullptr;
    qint64 m_end = 0;
    qint64 m_neededPixels = 0;
    JpegHeader m_header;
    int m_scale = 1;
    int m_quality = 80;
    long m_memoryLimit = DefaultMemoryLimit;
    MemoryBudget* m_budget = nullptr;
    qint64 m_compressLimit = 256LL * 1024 * 1024;
    const std::atomic<bool>* m_stop = nullptr;
};

} // namespace qm
