// quillmere-pdf: puts JPEG pictures into a PDF on the photo layouts, each picture's data unchanged.
#include "pdf/AtomicFile.h"
#include "pdf/PdfWriter.h"
#include "photoprint/MissingGlyphs.h"
#include "photoprint/PdfCommandLine.h"
#include "photoprint/PhotoJob.h"
#include "photoprint/PrintResolution.h"

#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace {

// The list file may be a pipe (a shell's process substitution) or "-" for standard input. Reads
// at most one byte past the limit, so an endless source cannot fill the memory. Returns the
// system's reason on failure.
QString readList(const QByteArray& name, QByteArray& contents)
{
    std::FILE* in = name == "-" ? stdin : std::fopen(name.constData(), "rb");
    if (!in)
        return QString::fromLocal8Bit(std::strerror(errno));
    char block[65536];
    size_t n = 0;
    while (contents.size() <= qm::MaxListBytes && (n = std::fread(block, 1, sizeof block, in)) > 0)
        contents.append(block, static_cast<qsizetype>(n));
    const int error = std::ferror(in) ? errno : 0;
    if (in != stdin)
        std::fclose(in);
    if (error != 0)
        return QString::fromLocal8Bit(std::strerror(error));
    if (contents.size() > qm::MaxListBytes)
        return QStringLiteral("larger than %1 MB").arg(qm::MaxListBytes >> 20);
    return {};
}

void showProgress(qint64 done, qint64 total)
{
    constexpr int Width = 30;
    const int filled = total > 0 ? static_cast<int>(done * Width / total) : Width;
    std::fprintf(stderr, "\r[%s%s] %3d%%", QByteArray(filled, '#').constData(),
                 QByteArray(Width - filled, ' ').constData(), total > 0 ? static_cast<int>(done * 100 / total) : 100);
}

// The PDF to standard output, as it is made.
class StandardOutput : public qm::PdfSink {
public:
    void write(const char* data, std::size_t size) override
    {
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::write(STDOUT_FILENO, data + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw qm::PdfError(std::string("Cannot write the PDF: ") + std::strerror(errno));
            done += static_cast<std::size_t>(n);
        }
    }
};

int usageError(const char* text)
{
    std::fprintf(stderr, "quillmere-pdf: %s\nTry 'quillmere-pdf --help'.\n", text);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    qm::AtomicFile::removeTemporaryOnSignals();
    std::vector<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    qm::PhotoJobOptions defaults;
    defaults.paper = qm::defaultPaperOfEnvironment(QLocale::system());
    qm::PdfCommand command;
    try {
        command = qm::parsePdfCommand(arguments, defaults);
    } catch (const std::invalid_argument& error) {
        return usageError(error.what());
    }
    if (command.help) {
        std::fputs(qm::pdfCommandUsage().toUtf8().constData(), stdout);
        return 0;
    }
    const bool toStandardOutput = command.output == "-";
    if (toStandardOutput && isatty(STDOUT_FILENO) == 1)
        return usageError("Standard output is a terminal: give -o OUT.pdf, or send it to a file or a pipe");
    if (!command.listFile.isEmpty()) {
        if (!toStandardOutput && qm::sameFile(command.listFile, command.output))
            return usageError("The PDF would replace the list of pictures");
        QByteArray list;
        const QString problem = readList(command.listFile, list);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "quillmere-pdf: cannot read the list %s: %s\n",
                         qm::printablePath(command.listFile).constData(), problem.toUtf8().constData());
            return 2;
        }
        try {
            for (QByteArray& path : qm::pathsFromList(list))
                command.pictures.push_back(std::move(path));
        } catch (const std::invalid_argument& error) {
            return usageError(error.what());
        }
    }
    // Never destroy a picture: a forgotten output name makes the first picture the target.
    if (!toStandardOutput)
        for (const QByteArray& picture : command.pictures)
            if (qm::sameFile(picture, command.output)) {
                std::fprintf(stderr, "quillmere-pdf: the PDF would replace the picture %s\n",
                             qm::printablePath(picture).constData());
                return 2;
            }
    const qm::PhotoJob job = qm::planPhotoJob(command.pictures, command.options);
    for (const qm::RefusedPicture& refused : job.refused)
        std::fprintf(stderr, "quillmere-pdf: %s: %s\n", qm::printablePath(refused.path).constData(),
                     refused.reason.toUtf8().constData());
    if (job.document.pages.empty()) {
        std::fprintf(stderr, "quillmere-pdf: nothing to write: %s\n",
                     job.document.pictures.empty()
                         ? "no picture can go into a PDF"
                         : "the layout fits no frame on this paper within its margins (--margins sets them)");
        return 2;
    }
    const bool terminal = isatty(STDERR_FILENO) == 1;
    const qm::PdfProgress progress = [terminal](qint64 done, qint64 total) {
        if (terminal)
            showProgress(done, total);
        return true;
    };
    std::vector<qm::PdfLeftOut> leftOut;
    try {
        if (toStandardOutput) {
            StandardOutput out;
            leftOut = qm::writePdf(job.document, out, progress);
        } else {
            leftOut = qm::writePdf(job.document, command.output, progress);
        }
        if (terminal)
            std::fputc('\n', stderr);
    } catch (const qm::PdfError& error) {
        std::fprintf(stderr, "%squillmere-pdf: %s\n", terminal ? "\n" : "", error.what());
        return 2;
    }
    for (const qm::PdfLeftOut& left : leftOut)
        std::fprintf(stderr, "quillmere-pdf: %s: %s\n",
                     qm::printablePath(job.document.pictures[static_cast<size_t>(left.picture)].path).constData(),
                     left.reason.toUtf8().constData());
    for (const QString& line : qm::lowResolutionNotice(job.document).split(u'\n', Qt::SkipEmptyParts))
        std::fprintf(stderr, "quillmere-pdf: %s\n", line.toUtf8().constData());
    const QString notice = qm::missingGlyphsNotice(job.document);
    if (!notice.isEmpty())
        std::fprintf(stderr, "quillmere-pdf: %s\n", notice.toUtf8().constData());
    return job.refused.empty() && leftOut.empty() ? 0 : 1;
}
