#include "pdf/JpegForPdf.h"

#include "jpeg/JpegCodec.h"
#include "jpeg/JpegError.h"
#include "jpeg/ProgressiveScan.h"

#include <QLocale>

#include <cstring>
#include <vector>

namespace qm {

namespace {

// How much is read at a time: small enough that a block just read is still in the processor's
// cache when it is looked through and passed on.
constexpr qint64 BlockBytes = 128 << 10;

QString scanRefusal(const JpegHeader& h)
{
    return h.progressive ? QStringLiteral("damaged: invalid progressive parameters")
                         : QStringLiteral("damaged: progressive scans in a baseline picture");
}

// The file read forward from a start in blocks that follow one another, a byte or a run at a time,
// never going back. Each block is handed to pass (when not null) once the reading has gone beyond
// it, so that what is passed on has been looked through.
class ForwardReader {
public:
    ForwardReader(const RegularFile& file, qint64 start, const JpegDataPass* pass)
        : m_file(file), m_pass(pass), m_block(static_cast<size_t>(BlockBytes)), m_start(start)
    {
    }

    // The byte at offset (not before any asked for earlier), or -1 past the end.
    int at(qint64 offset)
    {
        while (offset >= m_start + m_filled)
            if (!readNext())
                return -1;
        return static_cast<unsigned char>(m_block[static_cast<size_t>(offset - m_start)]);
    }
    // The next 0xFF from offset on, or -1 at the end of the file.
    qint64 nextFF(qint64 offset)
    {
        for (;;) {
            if (at(offset) < 0)
                return -1;
            const char* from = m_block.data() + (offset - m_start);
            const void* found = std::memchr(from, 0xFF, static_cast<size_t>(m_start + m_filled - offset));
            if (found)
                return offset + (static_cast<const char*>(found) - from);
            offset = m_start + m_filled;
        }
    }
    // Hands on the block's bytes before end, which lies in the block last read.
    void passUpTo(qint64 end)
    {
        if (m_pass)
            (*m_pass)(m_block.data(), end - m_start);
    }

private:
    // Hands on the block read before, then reads the one after it; false at the end of the file.
    bool readNext()
    {
        if (m_pass && m_filled > 0)
            (*m_pass)(m_block.data(), m_filled);
        m_start += m_filled;
        m_filled = m_file.readAt(m_start, m_block.data(), BlockBytes);
        return m_filled > 0;
    }

    const RegularFile& m_file;
    const JpegDataPass* m_pass;
    std::vector<char> m_block;
    qint64 m_start;
    qint64 m_filled = 0;
};

JpegDataEnd endsEarly() { return {0, QStringLiteral("damaged: the picture data ends early")}; }

// Where the scans of the picture with that header end, or the damage found first.
JpegDataEnd endOfImageIn(ForwardReader& in, const JpegHeader& header)
{
    qint64 at = header.scanOffset;
    for (;;) {
        // At a marker: the end of the picture, or a segment to step over by its length.
        int code = in.at(at + 1);
        while (code == 0xFF) // fill bytes before the code
            code = in.at(++at + 1);
        if (code < 0)
            return endsEarly();
        if (code == 0xD9)
            return {at + 2, {}};
        if (code == 0x00 || (code >= 0xD0 && code <= 0xD7)) {
            at += 2; // a stuffed byte or a restart marker inside the scan data
        } else {
            const int high = in.at(at + 2), low = in.at(at + 3);
            const int length = (high << 8) | low;
            // A segment's length counts its own two bytes: a shorter one is damage.
            if (high < 0 || low < 0 || length < 2)
                return endsEarly();
            if (code == 0xDA) {
                std::vector<std::uint8_t> scan(static_cast<size_t>(length - 2));
                for (size_t k = 0; k < scan.size(); ++k) {
                    const int byte = in.at(at + 4 + static_cast<qint64>(k));
                    if (byte < 0)
                        return endsEarly();
                    scan[k] = static_cast<std::uint8_t>(byte);
                }
                if (!validScan(scan.data(), length - 2, header.progressive))
                    return {0, scanRefusal(header)};
            }
            at += 2 + length;
        }
        at = in.nextFF(at);
        if (at < 0)
            return endsEarly();
    }
}

// True when the file's last bytes are an end-of-image marker after the scan's start.
bool endsWithEndOfImage(const RegularFile& file, qint64 scanOffset)
{
    char last[2];
    return file.size() - 2 > scanOffset && file.readAt(file.size() - 2, last, 2) == 2 && last[0] == '\xFF' &&
           last[1] == '\xD9';
}

JpegForPdf refused(const QString& reason) { return JpegForPdf{std::nullopt, reason, 0, 0, {}}; }

} // namespace

QString pdfRefusal(const JpegHeader& h)
{
    if (!h.hasFrame)
        return QStringLiteral("no frame header");
    if (h.width == 0 || h.height == 0)
        return QStringLiteral("zero width or height");
    if (h.lossless)
        return QStringLiteral("lossless JPEG");
    if (h.hierarchical || h.definesHierarchy)
        return QStringLiteral("hierarchical JPEG");
    if (h.arithmetic)
        return QStringLiteral("arithmetic coding");
    if (h.samplePrecision != 8)
        return QStringLiteral("%1-bit samples").arg(h.samplePrecision);
    if (h.components != 1 && h.components != 3 && h.components != 4)
        return QStringLiteral("%1 colour components").arg(h.components);
    if (!h.validSampling)
        return QStringLiteral("damaged: invalid sampling factors");
    if (h.scanOffset == 0)
        return QStringLiteral("damaged: the picture data ends early");
    if ((h.quantTablesUsed & ~h.quantTablesDefined) != 0)
        return QStringLiteral("damaged: a quantisation table is missing");
    if (!h.validScan)
        return scanRefusal(h);
    // Segments beyond what one profile has are no profile, only data to keep count of.
    if (h.iccSegments > MaxIccChunks)
        return QStringLiteral("damaged: %1 colour profile segments, more than a profile has (%2)")
            .arg(QLocale(QLocale::English).toString(h.iccSegments))
            .arg(MaxIccChunks);
    return {};
}

JpegDataEnd endOfImage(const RegularFile& file, const JpegHeader& header)
{
    ForwardReader in(file, header.scanOffset, nullptr);
    return endOfImageIn(in, header);
}

QString passJpegData(const RegularFile& file, const JpegHeader& header, const JpegDataPass& pass)
{
    ForwardReader in(file, 0, &pass);
    const JpegDataEnd end = endOfImageIn(in, header);
    if (end.damage.isEmpty())
        in.passUpTo(end.end);
    return end.damage;
}

bool samePicture(const JpegHeader& a, const JpegHeader& b)
{
    return a.width == b.width && a.height == b.height && a.components == b.components &&
           a.frameMarker == b.frameMarker && a.orientation == b.orientation && a.adobeMarker == b.adobeMarker &&
           a.colourSpace == b.colourSpace && a.iccSegments == b.iccSegments && a.iccBytes == b.iccBytes;
}

JpegForPdf inspectOpenedJpegForPdf(const RegularFile& file, JpegCheck check)
{
    try {
        JpegHeader header = readJpegHeader(file);
        const QString refusal = pdfRefusal(header);
        if (!refusal.isEmpty())
            return refused(refusal);
        // What a reader's decoder makes of the header, beside the walk's own view: a second frame
        // header or a segment of the wrong length is damage that readers draw each their own way.
        try {
            JpegCodec::checkHeader(file);
        } catch (const JpegError& error) {
            return refused(QStringLiteral("damaged: %1").arg(QString::fromUtf8(error.what())));
        }
        qint64 length = 0;
        if (check == JpegCheck::Whole) {
            // A file that ends with the marker is read through only as it is copied; one with more
            // after its picture (a motion photo's video), or none, is read through now.
            if (endsWithEndOfImage(file, header.scanOffset)) {
                length = file.size();
            } else {
                const JpegDataEnd end = endOfImage(file, header);
                if (!end.damage.isEmpty())
                    return refused(end.damage);
                length = end.end;
            }
        }
        return JpegForPdf{std::move(header), QString(), file.size(), length, file.stamp()};
    } catch (const FileReadError&) {
        return refused(QStringLiteral("cannot be read"));
    } catch (const JpegError&) {
        return refused(QStringLiteral("not a JPEG file"));
    }
}

JpegForPdf inspectJpegForPdf(const QByteArray& path, JpegCheck check)
{
    try {
        const RegularFile file(path);
        return inspectOpenedJpegForPdf(file, check);
    } catch (const FileReadError& error) {
        if (error.kind() == FileReadError::Kind::NotRegular)
            return refused(QStringLiteral("not a regular file"));
        return refused(QStringLiteral("cannot be opened: %1").arg(QString::fromLocal8Bit(std::strerror(error.code()))));
    }
}

} // namespace qm
