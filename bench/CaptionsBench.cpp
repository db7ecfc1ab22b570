#include "bench/CaptionsBench.h"

#include "bench/Timing.h"
#include "pdf/PdfWriter.h"
#include "photoprint/PhotoJob.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <sys/stat.h>

namespace qm {

namespace {

// The width a contact sheet's cell on A4 leaves a caption, in points.
constexpr double CellCaptionWidth = 100;

// Names as cameras, phones and people write them, in turn: Latin with accents, Cyrillic, Greek,
// Hebrew, Arabic, Chinese, Japanese, Korean, and some too long for their cell.
QString nameNumber(int i)
{
    static const QString words[] = {
        QStringLiteral("Vacances d'été à Nîmes"),
        QStringLiteral("Отпуск на море"),
        QStringLiteral("Καλοκαίρι"),
        QStringLiteral("חופשה בים"),
        QStringLiteral("عطلة على البحر"),
        QStringLiteral("海边度假"),
        QStringLiteral("夏休みの海"),
        QStringLiteral("바다 여행"),
        QStringLiteral("IMG_20260704_101512 Großglockner Hochalpenstraße mit der ganzen Familie")};
    return words[i % 9] + QStringLiteral(" %1.jpg").arg(i);
}

long long fileSize(const QByteArray& path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

// What the captions of a contact sheet of these names add to its PDF, in bytes.
long long captionBytes(const QByteArray& picture, const QStringList& names)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    std::vector<QByteArray> paths;
    for (const QString& name : names) {
        paths.push_back(folder + '/' + name.toUtf8());
        QFile::copy(QFile::decodeName(picture), QFile::decodeName(paths.back()));
    }
    PhotoJobOptions options;
    options.paper = *paperNamed(QStringLiteral("A4"));
    options.layout = *layoutNamed(QStringLiteral("contact"));
    PhotoJob job = planPhotoJob(paths, options);
    writePdf(job.document, folder + "/with.pdf");
    for (PdfPage& page : job.document.pages)
        page.texts.clear();
    writePdf(job.document, folder + "/without.pdf");
    return fileSize(folder + "/with.pdf") - fileSize(folder + "/without.pdf");
}

} // namespace

int runCaptionsBench(const QByteArray& picture)
{
    const auto start = std::chrono::steady_clock::now();
    shapeCaption(QStringLiteral("a"));
    const double setupMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    std::vector<QString> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back(nameNumber(i));
    const double fitMs = medianMs(7, [&] {
        for (const QString& name : names)
            fitCaption(name, 6, CellCaptionWidth);
    });

    QStringList mixed;
    QStringList cjk;
    for (int i = 0; i < 35; ++i) {
        mixed += (i % 2 ? QStringLiteral("Отпуск на море %1.jpg") : QStringLiteral("Summer in Provence %1.jpg")).arg(i);
        // Eight characters each, none repeated on the sheet: the most glyphs 35 such names can take.
        QString name;
        for (int k = 0; k < 8; ++k)
            name += QChar(0x4E00 + (i * 8 + k) * 71 % 20902);
        cjk += name + QStringLiteral(" %1.jpg").arg(i);
    }
    try {
        std::printf("captions setup_ms=%.1f fit_1000_names_ms=%.1f fonts_latin_cyrillic_kb=%.1f fonts_cjk_kb=%.1f\n",
                    setupMs, fitMs, captionBytes(picture, mixed) / 1024.0, captionBytes(picture, cjk) / 1024.0);
    } catch (const PdfError& error) {
        std::fprintf(stderr, "quillmere-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}

} // namespace qm
