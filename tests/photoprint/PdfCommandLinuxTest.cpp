// quillmere-pdf on what only a POSIX system has: names with control characters or bytes that are
// no UTF-8, links, FIFOs, set-id bits and the umask, the shell's redirections, resource limits,
// signals and /proc.
#include "QtChecks.h"
#include "fixtures/JpegFixtures.h"
#include "fixtures/TemporaryFolder.h"
#include "pdf/PdfReadBack.h"
#include "photoprint/PdfCommandRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

// A name with control characters reaches the terminal escaped, in every message.
TEST(PdfCommandTest, ControlCharactersInANameAreEscaped)
{
    fixtures::TemporaryFolder dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const QByteArray crafted = d + "/clear\x1b[2J\abell.jpg";
    ASSERT_TRUE(fixtures::writeFile(crafted, fixtures::makeJpeg(fixtures::JpegSpec{})));
    ASSERT_TRUE(fixtures::writeFile(d + "/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), QFile::decodeName(d + "/fonts.conf"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLMERE_PDF_PROGRAM),
                  {QStringLiteral("--layout"), QStringLiteral("contact"), QStringLiteral("-o"),
                   QFile::decodeName(d + "/out.pdf"), QFile::decodeName(crafted)});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray errors = process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), 0) << errors.constData();
    EXPECT_FALSE(errors.contains('\x1b') || errors.contains('\a')) << errors.constData();
    EXPECT_TRUE(errors.contains("clear\\x1b[2J\\x07bell.jpg (")) << errors.constData();
}

// The program run through the shell, so that its arguments can be any bytes, UTF-8 or not.
Outcome quillmerePdfOfBytes(const std::vector<QByteArray>& arguments)
{
    QString command = QStringLiteral("exec \"$0\"");
    for (const QByteArray& argument : arguments) {
        QString octal;
        for (const char c : argument)
            octal += QStringLiteral("\\%1").arg(static_cast<unsigned char>(c), 3, 8, QLatin1Char('0'));
        command += QStringLiteral(" \"$(printf '%1')\"").arg(octal);
    }
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command, QStringLiteral(QUILLMERE_PDF_PROGRAM)});
    process.waitForFinished(60000);
    return Outcome{process.exitCode(), process.readAllStandardError()};
}

// Every kind of line that names a picture or a file shows the name through the one escaper: a C0
// control, a C1 control as a byte (not UTF-8) and as a character, a right-to-left override and a
// byte that is no UTF-8 are all shown as escapes. A picture left out while writing is named once,
// with its reason, and no notice names it.
TEST(PdfCommandTest, EveryMessageShowsNamesThroughOneEscaper)
{
    fixtures::TemporaryFolder dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const QByteArray name = d + "/n\x1b\x9b\xc2\x9b\xe2\x80\xae\xe9";
    const QByteArray shown = d + "/n\\x1b\\x9b\\u009b\\u202e\\xe9";
    const QByteArray photo = fixtures::makeJpeg(fixtures::JpegSpec{});
    // Whole as far as planning looks (it ends with its end marker), damaged where the writer reads.
    QByteArray damaged = photo;
    damaged.insert((fixtures::scanDataOffset(photo) + photo.size()) / 2, QByteArray("\xFF\xC4\x00\x01", 4));
    ASSERT_TRUE(fixtures::writeFile(name + "-good.jpg", photo));
    ASSERT_TRUE(fixtures::writeFile(name + "-text.jpg", "text"));
    ASSERT_TRUE(fixtures::writeFile(name + "-damaged.jpg", damaged));
    const struct {
        std::vector<QByteArray> arguments;
        int status;
        std::vector<QByteArray> says;
    } cases[] = {
        {{"-o", d + "/out.pdf", name + "-good.jpg", name + "-text.jpg", name + "-damaged.jpg"},
         1,
         {shown + "-text.jpg: not a JPEG file", shown + "-damaged.jpg: damaged: the picture data ends early",
          "these will look poor: n\\x1b\\x9b\\u009b\\u202e\\xe9-good.jpg ("}},
        {{"-o", name + "-good.jpg", name + "-good.jpg"},
         2,
         {"the PDF would replace the picture " + shown + "-good.jpg"}},
        {{"--from-file", name + "-list.txt", "-o", d + "/out.pdf"},
         2,
         {"cannot read the list " + shown + "-list.txt: No such file or directory"}},
        {{"--frob" + name, "-o", "x.pdf"}, 2, {"Unknown option --frob" + shown}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front().constData());
        const Outcome outcome = quillmerePdfOfBytes(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << outcome.errors.constData();
        for (const QByteArray& line : c.says)
            EXPECT_TRUE(outcome.errors.contains(line)) << outcome.errors.constData();
        for (const char* raw : {"\x1b", "\x9b", "\xe2\x80\xae", "\xe9"})
            EXPECT_FALSE(outcome.errors.contains(raw)) << outcome.errors.constData();
        EXPECT_EQ(outcome.errors.count("damaged.jpg"), c.status == 1 ? 1 : 0) << outcome.errors.constData();
    }
}

// What the program does with the targets only a POSIX system has: a link to an input, a FIFO never
// replaced, standard output that is an input or the list, and modes as other programs give them.
TEST(PdfCommandTest, TargetsThatWouldDestroySomethingAreRefusedAndModesAreAsUsual)
{
    fixtures::TemporaryFolder dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const QByteArray photo = fixtures::makeJpeg(fixtures::JpegSpec{});
    ASSERT_TRUE(fixtures::writeFile(d + "/a.jpg", photo));
    ASSERT_TRUE(fixtures::writeFile(d + "/list.txt", d + "/a.jpg\n"));
    ASSERT_EQ(mkfifo((d + "/fifo").constData(), 0644), 0);
    ASSERT_EQ(symlink((d + "/a.jpg").constData(), (d + "/link.pdf").constData()), 0);
    ASSERT_TRUE(fixtures::writeFile(d + "/setuid.pdf", "old"));
    ASSERT_EQ(chmod((d + "/setuid.pdf").constData(), 04755), 0);
    const QString a = QFile::decodeName(d + "/a.jpg");
    const struct {
        const char* target;
        int status;
        const char* says;
    } cases[] = {
        {"link.pdf", 2, "would replace the picture"},
        {"fifo", 2, "not a regular file"},
        {"setuid.pdf", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const Outcome outcome = quillmerePdf({QStringLiteral("-o"), QFile::decodeName(d + '/' + c.target), a});
        EXPECT_EQ(outcome.status, c.status) << outcome.errors.constData();
        EXPECT_TRUE(outcome.errors.contains(c.says)) << outcome.errors.constData();
        EXPECT_FALSE(outcome.errors.startsWith('\n'));
    }
    QFile input(a);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    EXPECT_EQ(input.readAll(), photo);
    struct stat st;
    ASSERT_EQ(::stat((d + "/setuid.pdf").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u); // the permission bits kept, set-user-id dropped
    ASSERT_EQ(::lstat((d + "/fifo").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // Standard output that is one of the pictures, or the list, is refused like any other target; a
    // new file under umask 077 is readable by its owner only.
    for (const char* redirect : {"1<>\"$1\"", "1<>\"$2\""}) {
        SCOPED_TRACE(redirect);
        QProcess intoInput;
        intoInput.setProgram(QStringLiteral("sh"));
        intoInput.setArguments(
            {QStringLiteral("-c"),
             QStringLiteral("exec \"$0\" -o - \"$1\" --from-file \"$2\" %1").arg(QLatin1String(redirect)),
             QStringLiteral(QUILLMERE_PDF_PROGRAM), a, QFile::decodeName(d + "/list.txt")});
        intoInput.start();
        ASSERT_TRUE(intoInput.waitForFinished(60000));
        EXPECT_EQ(intoInput.exitCode(), 2);
        EXPECT_TRUE(intoInput.readAllStandardError().contains("would replace the"));
    }
    QFile again(a);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), photo);
    QFile list(QFile::decodeName(d + "/list.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), d + "/a.jpg\n");

    QProcess masked;
    masked.setProgram(QStringLiteral("sh"));
    masked.setArguments({QStringLiteral("-c"), QStringLiteral("umask 077 && exec \"$0\" -o \"$1\" \"$2\""),
                         QStringLiteral(QUILLMERE_PDF_PROGRAM), QFile::decodeName(d + "/private.pdf"), a});
    masked.start();
    ASSERT_TRUE(masked.waitForFinished(60000));
    ASSERT_EQ(::stat((d + "/private.pdf").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A picture whose header claims far more pixels than its cell needs, and files of more than a GB
// that hold a small picture, cost the job no more memory than their use: under an address-space
// limit far below what decoding or reading them whole takes, each is refused or goes in, never a
// crash.
TEST(PdfCommandTest, HugeAndBombPicturesStayWithinTheJobsMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
    fixtures::TemporaryFolder dir;
    const QByteArray d = QFile::encodeName(dir.path());
    // Larger than a cell wants, so that the sheet takes a small copy of it.
    const QByteArray photo = fixtures::makeJpeg(fixtures::JpegSpec{.width = 1200, .height = 900});
    ASSERT_TRUE(fixtures::writeFile(d + "/good.jpg", photo));
    const auto bomb = [](bool progressive) {
        QByteArray jpeg = fixtures::makeJpeg(fixtures::JpegSpec{.progressive = progressive});
        const int sof = jpeg.indexOf(QByteArray(progressive ? "\xFF\xC2" : "\xFF\xC0", 2));
        jpeg.replace(sof + 5, 4, QByteArray("\xFF\xDC\xFF\xDC", 4)); // 65,500 x 65,500
        return jpeg;
    };
    // Thousands of small colour profile segments, 40 MB of them, before the picture.
    QByteArray segments;
    for (int i = 0; i < 4000; ++i)
        segments +=
            QByteArray("\xFF\xE2\x27\x20ICC_PROFILE\0", 16) + char(i % 255 + 1) + char(255) + QByteArray(10000, 'p');
    ASSERT_TRUE(fixtures::writeFile(d + "/icc.jpg", photo.left(2) + segments + photo.mid(2)));
    ASSERT_TRUE(fixtures::writeFile(d + "/bomb.jpg", bomb(false)));
    ASSERT_TRUE(fixtures::writeFile(d + "/progressive-bomb.jpg", bomb(true)));
    // Sparse files of 1.1 GB: a picture with a trailer (a motion photo), and a picture whose data
    // runs on to an end marker at the very end.
    ASSERT_TRUE(fixtures::writeFile(d + "/trailer.jpg", photo));
    ASSERT_TRUE(QFile::resize(QFile::decodeName(d + "/trailer.jpg"), qint64(1100) << 20));
    ASSERT_TRUE(fixtures::writeFile(d + "/sparse.jpg", photo.chopped(2)));
    ASSERT_TRUE(QFile::resize(QFile::decodeName(d + "/sparse.jpg"), (qint64(1100) << 20) - 2));
    QFile end(QFile::decodeName(d + "/sparse.jpg"));
    ASSERT_TRUE(end.open(QIODevice::Append));
    end.write("\xFF\xD9", 2);
    end.close();
    const struct {
        const char* layout;
        const char* picture;
        int status;
        const char* says;
        rlim_t limit = 400 << 20;
    } cases[] = {
        {"contact", "bomb.jpg", 1, "bomb.jpg: too large to decode: 65,500 x 65,500 pixels"},
        {"contact", "progressive-bomb.jpg", 1, "bomb.jpg: too large to decode: 65,500 x 65,500 pixels"},
        {"contact", "trailer.jpg", 0, ""},
        {"full", "trailer.jpg", 0, ""},
        {"contact", "sparse.jpg", 0, ""},
        {"full", "icc.jpg", 1, "icc.jpg: damaged: 4,000 colour profile segments, more than a profile has (255)",
         200 << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + ' ' + c.picture);
        const QString out = QFile::decodeName(d + "/out.pdf");
        QFile::remove(out);
        QProcess process;
        process.setChildProcessModifier([bytes = c.limit] {
            const rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_AS, &limit);
        });
        process.start(QStringLiteral(QUILLMERE_PDF_PROGRAM),
                      {QStringLiteral("--layout"), QLatin1String(c.layout), QStringLiteral("-o"), out,
                       QFile::decodeName(d + "/good.jpg"), QFile::decodeName(d + '/' + c.picture)});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QByteArray errors = process.readAllStandardError();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.constData();
        EXPECT_EQ(process.exitCode(), c.status) << errors.constData();
        EXPECT_TRUE(errors.contains(c.says)) << errors.constData();
        ASSERT_TRUE(readback::qpdfCheckPasses(QFile::encodeName(out)));
        QPDF pdf;
        pdf.processFile(QFile::encodeName(out).constData());
        size_t images = 0;
        for (const auto& page : readback::pagesOf(pdf))
            images += page.images.size();
        EXPECT_EQ(images, c.status == 0 ? 2u : 1u);
    }
}

// A signal or kill -9 in the middle of a large write leaves no file at all, named or hidden.
TEST(PdfCommandTest, AnInterruptedWriteLeavesNothing)
{
    fixtures::TemporaryFolder dir;
    const QByteArray d = QFile::encodeName(dir.path());
    QByteArray big = fixtures::makeJpeg(fixtures::JpegSpec{});
    QByteArray padding;
    for (int i = 0; i < 1024; ++i)
        padding += "\xFF\xFE\xFF\xFF" + QByteArray(65533, 'c');
    big.insert(2, padding);
    ASSERT_TRUE(fixtures::writeFile(d + "/big.jpg", big));
    QStringList many{QStringLiteral("-o"), QFile::decodeName(d + "/out.pdf")};
    for (int i = 0; i < 64; ++i)
        many << QFile::decodeName(d + "/big.jpg");
    for (const int signal : {SIGINT, SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        QProcess process;
        process.start(QStringLiteral(QUILLMERE_PDF_PROGRAM), many);
        ASSERT_TRUE(process.waitForStarted());
        // Once it writes: a file of the folder open for writing (an unnamed one shows as "#...").
        const QString fds = QStringLiteral("/proc/%1/fd").arg(process.processId());
        const auto writing = [&] {
            for (const QFileInfo& fd : QDir(fds).entryInfoList(QDir::Files | QDir::System))
                if (fd.symLinkTarget().startsWith(dir.path()) && !fd.symLinkTarget().endsWith(QLatin1String(".jpg")))
                    return true;
            return false;
        };
        ASSERT_TRUE(QTest::qWaitFor(writing, 30000));
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.jpg")});
    }
}

} // namespace
} // namespace qm
