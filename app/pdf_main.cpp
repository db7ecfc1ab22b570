// quillmere-pdf: puts JPEG pictures into a PDF on the photo layouts, each picture's data unchanged.
#include "pdf/PdfWriter.h"
#include "photoprint/PdfCommandLine.h"
#include "photoprint/PhotoJob.h"

#include <QLocale>

#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace {

// The list file may be a pipe (a shell's process substitution) or "-" for standard input.
bool readList(const QByteArray& name, QByteArray& contents)
{
    std::FILE* in = name == "-" ? stdin : std::fopen(name.constData(), "rb");
    if (!in)
        return false;
    char block[65536];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, in)) > 0)
        contents.append(block, static_cast<qsizetype>(n));
    const bool ok = !std::ferror(in);
    if (in != stdin)
        std::fclose(in);
    return ok;
}

void showProgress(qint64 done, qint64 total)
{
    constexpr int Width = 30;
    const int filled = total > 0 ? static_cast<int>(done * Width / total) : Width;
    std::fprintf(stderr, "\r[%s%s] %3d%%", QByteArray(filled, '#').constData(),
                 QByteArray(Width - filled, ' ').constData(), total > 0 ? static_cast<int>(done * 100 / total) : 100);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    qm::PhotoJobOptions defaults;
    defaults.paper = qm::defaultPaper(QLocale::system());
    qm::PdfCommand command;
    try {
        command = qm::parsePdfCommand(arguments, defaults);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "quillmere-pdf: %s\nTry 'quillmere-pdf --help'.\n", error.what());
        return 2;
    }
    if (command.help) {
        std::fputs(qm::pdfCommandUsage().toUtf8().constData(), stdout);
        return 0;
    }
    if (!command.listFile.isEmpty()) {
        QByteArray list;
        if (!readList(command.listFile, list)) {
            std::fprintf(stderr, "quillmere-pdf: cannot read the list %s\n", command.listFile.constData());
            return 2;
        }
        for (QByteArray& path : qm::pathsFromList(list))
            command.pictures.push_back(std::move(path));
    }
    const qm::PhotoJob job = qm::planPhotoJob(command.pictures, command.options);
    for (const qm::RefusedPicture& refused : job.refused)
        std::fprintf(stderr, "quillmere-pdf: %s: %s\n", refused.path.constData(), refused.reason.toUtf8().constData());
    if (job.document.pages.empty()) {
        std::fprintf(stderr, "quillmere-pdf: nothing to write: %s\n",
                     job.document.pictures.empty() ? "no picture can go into a PDF"
                                                   : "the layout fits no frame on this paper");
        return 2;
    }
    const bool terminal = isatty(STDERR_FILENO) == 1;
    try {
        qm::writePdf(job.document, command.output, [terminal](qint64 done, qint64 total) {
            if (terminal)
                showProgress(done, total);
            return true;
        });
        if (terminal)
            std::fputc('\n', stderr);
    } catch (const qm::PdfError& error) {
        std::fprintf(stderr, "\nquillmere-pdf: %s\n", error.what());
        return 2;
    }
    return job.refused.empty() ? 0 : 1;
}
