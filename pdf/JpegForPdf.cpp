#include "pdf/JpegForPdf.h"

#include "platform/RegularFile.h"
#include "thumbs/JpegError.h"

namespace qm {

QString pdfRefusal(const JpegHeader& h)
{
    if (!h.hasFrame)
        return QStringLiteral("no frame header");
    if (h.width == 0 || h.height == 0)
        return QStringLiteral("zero width or height");
    if (h.lossless)
        return QStringLiteral("lossless JPEG");
    if (h.hierarchical)
        return QStringLiteral("hierarchical JPEG");
    if (h.arithmetic)
        return QStringLiteral("arithmetic coding");
    if (h.samplePrecision != 8)
        return QStringLiteral("%1-bit samples").arg(h.samplePrecision);
    if (h.components != 1 && h.components != 3 && h.components != 4)
        return QStringLiteral("%1 colour components").arg(h.components);
    return {};
}

JpegForPdf inspectJpegForPdf(const QByteArray& path)
{
    try {
        const RegularFile file(path);
        JpegHeader header = readJpegHeader(file);
        const QString refusal = pdfRefusal(header);
        if (!refusal.isEmpty())
            return JpegForPdf{std::nullopt, refusal};
        return JpegForPdf{std::move(header), QString(), file.size()};
    } catch (const FileReadError& error) {
        switch (error.kind()) {
        case FileReadError::Kind::NotRegular:
            return JpegForPdf{std::nullopt, QStringLiteral("not a regular file")};
        case FileReadError::Kind::CannotOpen:
            return JpegForPdf{std::nullopt, QStringLiteral("cannot be opened (missing or not readable)")};
        default:
            return JpegForPdf{std::nullopt, QStringLiteral("cannot be read")};
        }
    } catch (const JpegError&) {
        return JpegForPdf{std::nullopt, QStringLiteral("not a JPEG file")};
    }
}

} // namespace qm
