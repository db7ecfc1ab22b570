#include "pdf/JpegForPdf.h"

#include "jpeg/JpegCodec.h"
#include "jpeg/JpegError.h"

#include <cstring>
#include <vector>

namespace qm {

namespace {

// The file read forward in large pieces, a byte or a run at a time.
class ForwardReader {
public:
    explicit ForwardReader(const RegularFile& file) : m_file(file), m_block(1 << 20) {}

    // The byte at offset, or -1 past the end.
    int at(qint64 offset)
    {
        if (offset < m_start || offset >= m_start + m_filled) {
            m_start = offset;
            m_filled = m_file.readAt(offset, m_block.data(), static_cast<qint64>(m_block.size()));
            if (m_filled <= 0)
                return -1;
        }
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

private:
    const RegularFile& m_file;
    std::vector<char> m_block;
    qint64 m_start = 0;
    qint64 m_filled = 0;
};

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
    return {};
}

qint64 endOfImage(const RegularFile& file, qint64 scanOffset)
{
    ForwardReader in(file);
    qint64 at = scanOffset;
    for (;;) {
        // At a marker: the end of the picture, or a segment to step over by its length.
        int code = in.at(at + 1);
        while (code == 0xFF) // fill bytes before the code
            code = in.at(++at + 1);
        if (code < 0)
            return -1;
        if (code == 0xD9)
            return at + 2;
        if (code == 0x00 || (code >= 0xD0 && code <= 0xD7)) {
            at += 2; // a stuffed byte or a restart marker inside the scan data
        } else {
            const int high = in.at(at + 2), low = in.at(at + 3);
            if (high < 0 || low < 0)
                return -1;
            at += 2 + ((high << 8) | low);
        }
        at = in.nextFF(at);
        if (at < 0)
            return -1;
    }
}

bool samePicture(const JpegHeader& a, const JpegHeader& b)
{
    return a.width == b.width && a.height == b.height && a.components == b.components &&
           a.frameMarker == b.frameMarker && a.orientation == b.orientation && a.adobeMarker == b.adobeMarker &&
           a.colourSpace == b.colourSpace && a.icc.size() == b.icc.size();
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
            length = endOfImage(file, header.scanOffset);
            if (length < 0)
                return refused(QStringLiteral("damaged: the picture data ends early"));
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
