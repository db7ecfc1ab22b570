#include "fuzz/FuzzTargets.h"

#include "jpeg/JpegError.h"
#include "jpeg/JpegHeader.h"
#include "pdf/JpegForPdf.h"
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
