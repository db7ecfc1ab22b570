// quillmere-pdf: puts JPEG pictures into a PDF on the photo layouts, each picture's data unchanged.
#include "pdf/PagesWithout.h"
#include "pdf/PdfWriter.h"
#include "photoprint/MissingGlyphs.h"
#include "photoprint/PdfCommandLine.h"
#include "photoprint/PhotoJob.h"
#include "photoprint/PrintResolution.h"
#include "platform/PathQueries.h"
#include "platform/PrintableText.h"
#include "platform/ProgramArguments.h"
#include "platform/StandardStreams.h"
#include "platform/WholeFile.h"

#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// The list file may be a pipe (a shell's process substitution) or "-" for standard input. Reads
// at most one byte past the limit, so an endless source cannot fill the memory. Returns the
// system's reason on failure.
QString readList(const QByteArray& name, QByteArray& contents)
{
    std::FILE* in = name == "-" ? qm::standardInput() : qm::openToRead(name);
    if (!in)
        return QString::fromLocal8Bit(std::strerror(errno));
    char block[65536];
    size_t n = 0;
    while (contents.size() <= qm::MaxListBytes && (n = std::fread(block, 1, sizeof block, in)) > 0)
        contents.append(block, static_cast<qsizetype>(n));
    const int error = std::ferror(in) ? errno : 0;
    if (name != "-")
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
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    qm::writeText(qm::StandardStream::Error, "\r[" + QByteArray(filled, '#') + QByteArray(Width - filled, ' ') + "] " +
                                                 QByteArray::number(percent).rightJustified(3, ' ') + '%');
}

// The PDF to standard output, as it is made.
class StandardOutput : public qm::PdfSink {
public:
    void write(const char* data, std::size_t size) override
    {
        std::string reason;
        if (!qm::writeStandardOutput(data, size, &reason))
            throw qm::PdfError("Cannot write the PDF: " + reason);
    }
};

// A line for the terminal, through the one escaper every name goes through (see printableText):
// names may hold anything, including bytes that are not UTF-8.
void say(const QByteArray& line)
{
    qm::writeText(qm::StandardStream::Error, "quillmere-pdf: " + qm::printableText(line).toUtf8() + '\n');
}

// A picture's path and what became of it.
void sayAbout(const QByteArray& path, const QString& what) { say(path + ": " + what.toUtf8()); }

// A usage error names what the user typed, which may hold anything.
int usageError(const char* text)
{
    say(text);
    qm::writeText(qm::StandardStream::Error, "Try 'quillmere-pdf --help'.\n");
    return 2;
}

int run(int argc, char** argv);

} // namespace

int main(int argc, char** argv)
{
    // Whatever escapes ends with a message and the status of a PDF not written, never an abort.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        qm::writeText(qm::StandardStream::Error, "quillmere-pdf: not enough memory\n");
    } catch (const std::exception& error) {
        say(error.what());
    }
    return 2;
}

namespace {

int run(int argc, char** argv)
{
    qm::WholeFile::removeTemporaryOnInterrupt();
    std::vector<QByteArray> arguments = qm::programArguments(argc, argv);
    arguments.erase(arguments.begin()); // the program's name
    qm::PhotoJobOptions defaults;
    defaults.paper = qm::defaultPaperOfEnvironment(QLocale::system());
    qm::PdfCommand command;
    try {
        command = qm::parsePdfCommand(arguments, defaults);
    } catch (const std::invalid_argument& error) {
        return usageError(error.what());
    }
    if (command.help) {
        qm::writeText(qm::StandardStream::Output, qm::pdfCommandUsage().toUtf8());
        return 0;
    }
    if (command.version) {
        qm::writeText(qm::StandardStream::Output, "quillmere-pdf " QUILLMERE_VERSION "\n");
        return 0;
    }
    const bool toStandardOutput = command.output == "-";
    if (toStandardOutput && qm::isTerminal(qm::StandardStream::Output))
        return usageError("Standard output is a terminal: give -o OUT.pdf, or send it to a file or a pipe");
    for (const QByteArray& listFile : command.listFiles) {
        if (toStandardOutput ? qm::standardOutputIs(listFile) : qm::sameFile(listFile, command.output))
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
        if (toStandardOutput ? qm::standardOutputIs(picture) : qm::sameFile(picture, command.output)) {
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
    const bool terminal = qm::isTerminal(qm::StandardStream::Error);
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
            qm::writeText(qm::StandardStream::Error, "\n");
    } catch (const qm::PdfNothingLeft& error) {
        if (terminal)
            qm::writeText(qm::StandardStream::Error, "\n");
        sayLeftOut(error.leftOut());
        say(error.what());
        return 2;
    } catch (const qm::PdfError& error) {
        if (terminal)
            qm::writeText(qm::StandardStream::Error, "\n");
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
