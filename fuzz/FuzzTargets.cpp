#include "fuzz/FuzzTargets.h"

#include "jpeg/JpegError.h"
#include "jpeg/JpegHeader.h"
#include "pdf/JpegForPdf.h"
#include "pdf/PdfWriter.h"
#include "photoprint/PhotoJob.h"
#include "thumbs/ProbeJpegSize.h"
#include "thumbs/StoredThumbBuilder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace qm {

namespace {

QByteArray folderPath()
{
    return QFile::encodeName(QDir::tempPath()) + "/quillmere-fuzz-" + QByteArray::number(getpid());
}

// A folder of this process's own for the file each input is written to, removed when it exits.
const QByteArray& fuzzFolder()
{
    static const QByteArray folder = [] {
        QDir().mkpath(QFile::decodeName(folderPath()));
        std::atexit([] { QDir(QFile::decodeName(folderPath())).removeRecursively(); });
        return folderPath() + '/';
    }();
    return folder;
}

// The PDF's bytes kept in memory; a PDF must start and end as one.
class MemorySink : public PdfSink {
public:
    void write(const char* data, std::size_t size) override { m_bytes.append(data, static_cast<qsizetype>(size)); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

bool writesPdf(const QByteArray& path, const PhotoJobOptions& options)
{
    const PhotoJob job = planPhotoJob({path}, options);
    if (job.document.pages.empty())
        return false;
    MemorySink sink;
    try {
        writePdf(job.document, sink);
    } catch (const PdfError&) {
        return false; // left out while writing, with its reason
    }
    if (!sink.bytes().startsWith("%PDF-1.4\n") || !sink.bytes().endsWith("%%EOF\n"))
        std::abort();
    return true;
}

} // namespace

void fuzzProbe(const std::uint8_t* data, std::size_t size)
{
    int width = -1, height = -1;
    ProbeJpegSize(data, size, width, height);
}

void fuzzHeader(const std::uint8_t* data, std::size_t size)
{
    try {
        parseJpegHeader(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    } catch (const JpegError&) {
    }
    // The PDF's checks on the same bytes as a file: the header's refusals, the walk to the end marker.
    const QByteArray path = fuzzFolder() + "header.jpg";
    if (std::FILE* file = std::fopen(path.constData(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        const JpegForPdf inspected = inspectJpegForPdf(path);
        if (inspected.header && (inspected.dataLength < 4 || inspected.dataLength > static_cast<qint64>(size)))
            std::abort(); // a length outside the file would copy bytes that are not there
    }
}

bool fuzzPlanAndWrite(const std::uint8_t* data, std::size_t size)
{
    const QByteArray path = fuzzFolder() + "picture.jpg";
    std::FILE* file = std::fopen(path.constData(), "wb");
    if (!file)
        return false;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    PhotoJobOptions options;
    options.paper = *paperNamed(QStringLiteral("A4"));
    options.captions = CaptionChoice::FileName;
    const bool full = writesPdf(path, options);
    options.layout = *layoutNamed(QStringLiteral("contact"));
    options.contactPictures = ContactPictures::Small;
    return writesPdf(path, options) && full;
}

bool fuzzThumbnail(const std::uint8_t* data, std::size_t size)
{
    const QByteArray& folder = fuzzFolder();
    const QByteArray name = "input.jpg";
    std::FILE* file = std::fopen((folder + name).constData(), "wb");
    if (!file)
        return false;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    JpegCodec codec;
    codec.setMemoryLimit(8L * 1024 * 1024);
    StoredThumbBuilder builder(codec, folder, 255, 255, [](const QString&) {});
    TThumbData record;
    record.FileName = name;
    builder.BuildStoredThumb(record);
    return record.ThumbStream != nullptr;
}

} // namespace qm
