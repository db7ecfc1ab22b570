// quillmere-pdf: puts JPEG pictures into a PDF on the photo layouts, each picture's data unchanged.
#include "pdf/AtomicFile.h"
#include "pdf/PagesWithout.h"
#include "pdf/PdfWriter.h"
#include "photoprint/MissingGlyphs.h"
#include "photoprint/PdfCommandLine.h"
#include "photoprint/PhotoJob.h"
#include "photoprint/PrintResolution.h"
#include "platform/PrintableText.h"

#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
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

// A line for the terminal, through the one escaper every name goes through (see printableText):
// names may hold anything, including bytes that are not UTF-8.
void say(const QByteArray& line)
{
    std::fprintf(stderr, "quillmere-pdf: %s\n", qm::printableText(line).toUtf8().constData());
}

// A picture's path and what became of it.
void sayAbout(const QByteArray& path, const QString& what) { say(path + ": " + what.toUtf8()); }

// A usage error names what the user typed, which may hold anything.
int usageError(const char* text)
{
    say(text);
    std::fputs("Try 'quillmere-pdf --help'.\n", stderr);
    return 2;
}

// True when standard output is the file at path: writing the PDF there would destroy it.
bool standardOutputIs(const QByteArray& path)
{
    struct stat out, file;
    return ::fstat(STDOUT_FILENO, &out) == 0 && ::stat(path.constData(), &file) == 0 && out.st_dev == file.st_dev &&
           out.st_ino == file.st_ino;
}

int run(int argc, char** argv);

} // namespace

int main(int argc, char** argv)
{
    // Whatever escapes ends with a message and the status of a PDF not written, never an abort.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("quillmere-pdf: not enough memory\n", stderr);
    } catch (const std::exception& error) {
        say(error.what());
    }
    return 2;
}

namespace {

int run(int argc, char** argv)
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
    if (command.version) {
        std::fputs("quillmere-pdf " QUILLMERE_VERSION "\n", stdout);
        return 0;
    }
    const bool toStandardOutput = command.output == "-";
    if (toStandardOutput && isatty(STDOUT_FILENO) == 1)
        return usageError("Standard output is a terminal: give -o OUT.pdf, or send it to a file or a pipe");
    for (const QByteArray& listFile : command.listFiles) {
        if (toStandardOutput ? standardOutputIs(listFile) : qm::sameFile(listFile, command.output))
            return usageError("The PDF would replace the list of pictures");
        QByteArray list;
        const QString problem = readList(listFile, list);
        if (!problem.isEmpty()) {
            say("cannot read the list " + listFile + ": " + problem.toUtf8());
            return 2;
        }
        try {
            qm::appendPathsFromList(list, command.pictures);
        } catch (const std::invalid_argument& error) {
            return usageError(error.what());
        }
    }
    // Never destroy a picture: a forgotten output name makes the first picture the target, and
    // standard output may be one of them (1<>picture.jpg).
    for (const QByteArray& picture : command.pictures)
        if (toStandardOutput ? standardOutputIs(picture) : qm::sameFile(picture, command.output)) {
            say("the PDF would replace the picture " + picture);
            return 2;
        }
    qm::PhotoJob job = qm::planPhotoJob(command.pictures, command.options);
    for (const qm::RefusedPicture& refused : job.refused)
        sayAbout(refused.path, refused.reason);
    const auto sayLeftOut = [&job](const std::vector<qm::PdfLeftOut>& leftOut) {
        for (const qm::PdfLeftOut& left : leftOut)
            sayAbout(job.document.pictures[static_cast<size_t>(left.picture)].path, left.reason);
    };
    if (job.document.pages.empty()) {
        say(job.document.pictures.empty()
                ? "nothing to write: no picture can go into a PDF"
                : "nothing to write: the layout fits no frame on this paper within its margins (--margins sets them)");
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
    } catch (const qm::PdfNothingLeft& error) {
        if (terminal)
            std::fputc('\n', stderr);
        sayLeftOut(error.leftOut());
        say(error.what());
        return 2;
    } catch (const qm::PdfError& error) {
        if (terminal)
            std::fputc('\n', stderr);
        say(error.what());
        return 2;
    }
    sayLeftOut(leftOut);
    // What the notices say is said of the pages written: a picture left out was named above.
    if (!leftOut.empty())
        job.document.pages = qm::pagesWithout(job.document, leftOut);
    for (const QString& line : qm::lowResolutionNotice(job.document).split(u'\n', Qt::SkipEmptyParts))
        say(line.toUtf8());
    const QString notice = qm::missingGlyphsNotice(job.document);
    if (!notice.isEmpty())
        say(notice.toUtf8());
    return job.refused.empty() && leftOut.empty() ? 0 : 1;
}

} // namespace
