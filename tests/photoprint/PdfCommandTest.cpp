#include "QtChecks.h"
#include "fixtures/JpegFixtures.h"
#include "fixtures/TemporaryFolder.h"
#include "pdf/PdfReadBack.h"
#include "photoprint/PdfCommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

PdfCommand parse(std::vector<QByteArray> arguments)
{
    PhotoJobOptions defaults;
    defaults.paper = *paperNamed(QStringLiteral("A4"));
    return parsePdfCommand(arguments, defaults);
}

TEST(PdfCommandLineTest, OptionsAndPathsAreReadAsGiven)
{
    const PdfCommand c = parse({"--paper", "letter", "--landscape", "--layout", "wallet", "--fill", "--no-turn",
                                "--copies", "3", "-o", "out.pdf", "a.jpg", "--", "-odd\xe9.jpg"});
    EXPECT_EQ(c.options.paper.name, QStringLiteral("Letter"));
    EXPECT_TRUE(c.options.landscape);
    EXPECT_EQ(c.options.layout.kind, LayoutKind::Wallet);
    EXPECT_TRUE(c.options.placement.fill);
    EXPECT_FALSE(c.options.placement.turn);
    EXPECT_EQ(c.options.copies, 3);
    EXPECT_EQ(c.output, QByteArray("out.pdf"));
    EXPECT_EQ(c.options.title, QStringLiteral("out"));
    EXPECT_EQ(c.pictures, (std::vector<QByteArray>{"a.jpg", "-odd\xe9.jpg"}));
    EXPECT_EQ(c.options.margins, MarginChoice::Printer);
    EXPECT_EQ(c.options.contactPictures, ContactPictures::Small);
    EXPECT_EQ(parse({"--contact-pictures", "full", "-o", "x.pdf", "a.jpg"}).options.contactPictures,
              ContactPictures::Full);
    EXPECT_EQ(parse({"--paper", "4x6in", "-o", "x.pdf", "a.jpg"}).options.paper.name, QStringLiteral("4 x 6 in"));
    EXPECT_EQ(parse({"--margins", "borderless", "-o", "x.pdf", "a.jpg"}).options.margins, MarginChoice::Borderless);
    const PdfCommand custom = parse({"--margins", "0.25in", "-o", "x.pdf", "a.jpg"});
    EXPECT_EQ(custom.options.margins, MarginChoice::Custom);
    EXPECT_DOUBLE_EQ(custom.options.customMarginPt, 18.0);
    EXPECT_NEAR(parse({"--margins", "5mm", "-o", "x.pdf", "a.jpg"}).options.customMarginPt, 14.17, 0.01);
    EXPECT_EQ(parse({"-o", "x.pdf", "--from-file", "one", "--from-file", "two"}).listFiles,
              (std::vector<QByteArray>{"one", "two"}));
}

std::vector<QByteArray> pathsFromList(const QByteArray& list)
{
    std::vector<QByteArray> paths;
    appendPathsFromList(list, paths);
    return paths;
}

TEST(PdfCommandLineTest, ListsGiveOnePathALineAndAddUp)
{
    const struct {
        QByteArray list;
        std::vector<QByteArray> paths;
    } cases[] = {
        {"a.jpg\r\n\nb c.jpg\n", {"a.jpg", "b c.jpg"}},
        {"\xEF\xBB\xBF"
         "a.jpg\nb.jpg",
         {"a.jpg", "b.jpg"}},                // a byte-order mark, no final break
        {"a.jpg\n  \n\t\r\n \n", {"a.jpg"}}, // lines of blanks
        {" a.jpg\n", {" a.jpg"}},            // a name's own blanks stay
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathsFromList(c.list), c.paths) << c.list.constData();
    std::vector<QByteArray> both{"first.jpg"};
    appendPathsFromList("a.jpg\n", both);
    appendPathsFromList("b.jpg\n", both);
    EXPECT_EQ(both, (std::vector<QByteArray>{"first.jpg", "a.jpg", "b.jpg"}));
    // Too many pictures is said plainly, before millions of paths are kept.
    std::vector<QByteArray> full(static_cast<size_t>(MaxPictures) - 1, "x.jpg");
    appendPathsFromList("\n\nlast.jpg\n", full);
    try {
        appendPathsFromList("one.jpg\n", full);
        ADD_FAILURE() << "more than the limit accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "More than 100,000 pictures: make several PDFs of fewer");
    }
}

TEST(PdfCommandLineTest, UsageErrorsSayWhatIsWrong)
{
    const std::vector<std::vector<QByteArray>> bad = {
        {"a.jpg"},
        {"-o", "x.pdf"},
        {"-o"},
        {"--paper", "B5", "-o", "x.pdf", "a.jpg"},
        {"--layout", "poster", "-o", "x.pdf", "a.jpg"},
        {"--copies", "100", "-o", "x.pdf", "a.jpg"},
        {"--copies", "two", "-o", "x.pdf", "a.jpg"},
        {"--frobnicate", "-o", "x.pdf", "a.jpg"},
        {"-o", "--layout", "full", "a.jpg"},
        {"--from-file", "-o", "x.pdf"},
        {"--frame", "60x90", "-o", "x.pdf", "a.jpg"},
        {"--frame", "0x90mm", "-o", "x.pdf", "a.jpg"},
        {"--caption", "title", "-o", "x.pdf", "a.jpg"},
        {"--margins", "5", "-o", "x.pdf", "a.jpg"},
        {"--margins", "-2mm", "-o", "x.pdf", "a.jpg"},
        {"--contact-pictures", "tiny", "-o", "x.pdf", "a.jpg"},
        {"--margins", "150mm", "-o", "x.pdf", "a.jpg"},
        {"--margins", "105mm", "--layout", "contact", "-o", "x.pdf", "a.jpg"},
        {"--margins", "1000mm", "--landscape", "-o", "x.pdf", "a.jpg"},
        {"--frame", "300x300mm", "-o", "x.pdf", "a.jpg"},
        {"--margins", "100mm", "--layout", "10x15", "-o", "x.pdf", "a.jpg"},
        // Room on the portrait page, but a landscape picture's page leaves less than the caption.
        {"--margins", "104mm", "--caption", "name", "-o", "x.pdf", "a.jpg"}};
    const char* words[] = {"No output file",
                           "No pictures given",
                           "-o needs a value",
                           "Unknown paper",
                           "Unknown layout",
                           "--copies takes a whole number",
                           "--copies takes",
                           "Unknown option",
                           "-o needs a file name, not the option --layout",
                           "--from-file needs a file name",
                           "--frame takes a size such as 60x90mm",
                           "--frame takes a size such as 60x90mm",
                           "--caption takes none, name or date",
                           "--margins takes printer, borderless or a length",
                           "--margins takes printer, borderless or a length",
                           "--contact-pictures takes small or full",
                           "the margins leave no room on A4",
                           "the margins leave no room on A4",
                           "the margins leave no room on A4",
                           "the layout fits no frame on A4",
                           "the layout fits no frame on A4",
                           "the margins leave no room for a caption on A4 landscape"};
    for (size_t i = 0; i < bad.size(); ++i) {
        try {
            parse(bad[i]);
            ADD_FAILURE() << "accepted: " << bad[i].front().constData();
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(words[i]), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(pathsFromList(QByteArray("a.jpg\n") + QByteArray(MaxListLine + 1, 'x')), std::invalid_argument);
    EXPECT_THROW(pathsFromList(QByteArray("a.jpg\0b", 7)), std::invalid_argument);
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
}

// The program as a user runs it: exit status and what it says.
struct Outcome {
    int status;
    QByteArray errors;
    QByteArray output;
};

Outcome quillmerePdf(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUILLMERE_PDF_PROGRAM), arguments);
    process.waitForFinished(60000);
    return Outcome{process.exitCode(), process.readAllStandardError(), process.readAllStandardOutput()};
}

TEST(PdfCommandTest, ExitStatusTellsWhetherEveryPictureWentIn)
{
    fixtures::TemporaryFolder dir;
    const QString good = dir.filePath(QStringLiteral("good.jpg"));
    const QString text = dir.filePath(QStringLiteral("text.jpg"));
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(fixtures::writeFile(QFile::encodeName(good), fixtures::makeJpeg(fixtures::JpegSpec{})));
    ASSERT_TRUE(fixtures::writeFile(QFile::encodeName(text), "text"));
    const QString list = dir.filePath(QStringLiteral("list.txt"));
    ASSERT_TRUE(fixtures::writeFile(QFile::encodeName(list), QFile::encodeName(good) + "\n"));

    const Outcome whole = quillmerePdf({QStringLiteral("-o"), out, good});
    EXPECT_EQ(whole.status, 0);
    EXPECT_TRUE(QFile::exists(out));
    // A small picture on a whole page: said once, with the rest of what went in.
    EXPECT_TRUE(whole.errors.contains("Printed below 100 dots per inch, these will look poor: good.jpg ("))
        << whole.errors.constData();
    const Outcome some = quillmerePdf({QStringLiteral("-o"), out, good, text});
    EXPECT_EQ(some.status, 1);
    EXPECT_TRUE(some.errors.contains(QFile::encodeName(text) + ": not a JPEG file")) << some.errors.constData();
    EXPECT_EQ(quillmerePdf({QStringLiteral("-o"), out, text}).status, 2);
    EXPECT_EQ(quillmerePdf({QStringLiteral("--paper"), QStringLiteral("B5"), QStringLiteral("-o"), out, good}).status,
              2);
    EXPECT_EQ(quillmerePdf({QStringLiteral("--from-file"), list, QStringLiteral("-o"), out}).status, 0);
    const Outcome help = quillmerePdf({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.contains("--version")) << help.output.constData();
    const Outcome version = quillmerePdf({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "quillmere-pdf " QUILLMERE_VERSION "\n");
}

// Names reach the terminal with their control characters escaped, in every message; with no font
// at all the notice says so and names the package to install.
TEST(PdfCommandTest, MessagesEscapeControlCharactersAndSayWhenNoFontIsInstalled)
{
    fixtures::TemporaryFolder dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const QByteArray crafted = d + "/clear\x1b[2J\abell.jpg";
    ASSERT_TRUE(fixtures::writeFile(crafted, fixtures::makeJpeg(fixtures::JpegSpec{})));
    const QByteArray disguised = d + "/photo\u202Efdp.jpg";
    ASSERT_TRUE(fixtures::writeFile(disguised, fixtures::makeJpeg(fixtures::JpegSpec{})));
    ASSERT_TRUE(fixtures::writeFile(d + "/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), QFile::decodeName(d + "/fonts.conf"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLMERE_PDF_PROGRAM),
                  {QStringLiteral("--layout"), QStringLiteral("contact"), QStringLiteral("-o"),
                   QFile::decodeName(d + "/out.pdf"), QFile::decodeName(crafted), QFile::decodeName(disguised)});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray errors = process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), 0) << errors.constData();
    EXPECT_FALSE(errors.contains('\x1b') || errors.contains('\a')) << errors.constData();
    EXPECT_TRUE(errors.contains("clear\\x1b[2J\\x07bell.jpg (")) << errors.constData();
    EXPECT_TRUE(errors.contains("photo\\u202efdp.jpg (")) << errors.constData();
    EXPECT_TRUE(errors.contains("No font is installed, so the names are not printed; installing fonts-dejavu-core"))
        << errors.constData();
    // A usage error too shows what was typed with its escapes.
    const Outcome usage =
        quillmerePdf({QStringLiteral("--frob\x1b[2J"), QStringLiteral("-o"), QStringLiteral("x.pdf")});
    EXPECT_EQ(usage.status, 2);
    EXPECT_TRUE(usage.errors.contains("Unknown option --frob\\x1b[2J")) << usage.errors.constData();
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

// DejaVu Sans as it loads and shapes, but with a glyph-name table that claims more names than it
// holds: HarfBuzz's subsetter refuses the font, as it would a damaged one.
QByteArray dejaVuThatCannotBeSubset()
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray font = file.readAll();
    const auto number = [&font](qsizetype at, int bytes) {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | static_cast<unsigned char>(font[at + i]);
        return value;
    };
    for (quint32 table = 0; table < number(4, 2); ++table) {
        const qsizetype entry = 12 + 16 * qsizetype(table);
        if (font.mid(entry, 4) == "post") {
            const qsizetype post = number(entry + 8, 4);
            font[post + 32] = '\xFF'; // the count of glyph names, in version 2
            font[post + 33] = '\xFF';
        }
    }
    return font;
}

// A font the PDF cannot embed is dropped, not the job: what it drew goes to the next font that
// draws it, or shows as a box with the notice of missing characters.
TEST(PdfCommandTest, AFontThatCannotBeSubsetIsDroppedNotTheJob)
{
    fixtures::TemporaryFolder dir;
    const QByteArray d = QFile::encodeName(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("fonts")));
    ASSERT_TRUE(fixtures::writeFile(d + "/fonts/DejaVuSans.ttf", dejaVuThatCannotBeSubset()));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
                            QFile::decodeName(d + "/fonts/LiberationSans-Regular.ttf")));
    ASSERT_TRUE(fixtures::writeFile(d + "/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + d +
                                                           "/fonts</dir><cachedir>" + d +
                                                           "/cache</cachedir></fontconfig>\n"));
    // Latin and Hebrew letters Liberation Sans draws too; Georgian ones DejaVu Sans alone.
    const QByteArray names[] = {"abc.jpg", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d.jpg", "\xe1\x83\x90.jpg"};
    QStringList arguments{QStringLiteral("--layout"), QStringLiteral("contact"), QStringLiteral("-o"),
                          QFile::decodeName(d + "/out.pdf")};
    for (const QByteArray& name : names) {
        ASSERT_TRUE(fixtures::writeFile(d + '/' + name, fixtures::makeJpeg(fixtures::JpegSpec{})));
        arguments += QFile::decodeName(d + '/' + name);
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), QFile::decodeName(d + "/fonts.conf"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLMERE_PDF_PROGRAM), arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray errors = process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), 0) << errors.constData();
    EXPECT_TRUE(errors.contains("they show as boxes: \xe1\x83\x90.jpg. Installing fonts-noto-core"))
        << errors.constData();
    ASSERT_TRUE(readback::qpdfCheckPasses(d + "/out.pdf"));
    QPDF pdf;
    pdf.processFile((d + "/out.pdf").constData());
    std::set<std::string> fonts;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
        for (auto [name, font] : page.getObjectHandle().getKey("/Resources").getKey("/Font").ditems())
            fonts.insert(font.getKey("/BaseFont").getName().substr(8)); // after the subset's tag
    EXPECT_EQ(fonts, std::set<std::string>{"LiberationSans"});
}

// ID photos and frames of the user's size come out at their size to the hundredth of a point, on
// pages that ask for no scaling, with each picture's data as in its file.
TEST(PdfCommandTest, IdPhotosAndCustomFramesAreTheirTrueSizeOnThePage)
{
    fixtures::TemporaryFolder dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const QByteArray portrait = fixtures::makeJpeg(fixtures::JpegSpec{.width = 320, .height = 450});
    const QByteArray landscape = fixtures::makeJpeg(fixtures::JpegSpec{.width = 600, .height = 400, .colour = Qt::red});
    ASSERT_TRUE(fixtures::writeFile(d + "/a.jpg", portrait));
    ASSERT_TRUE(fixtures::writeFile(d + "/b.jpg", landscape));
    const struct {
        QStringList option;
        double width, height; // the frame, in points
        int frames;
    } cases[] = {
        {{QStringLiteral("--layout"), QStringLiteral("id-35x45")}, 99.2126, 127.5591, 30},
        {{QStringLiteral("--layout"), QStringLiteral("id-2x2")}, 144, 144, 15},
        {{QStringLiteral("--frame"), QStringLiteral("60x90mm")}, 170.0787, 255.1181, 9},
        {{QStringLiteral("--layout"), QStringLiteral("id-35x45"), QStringLiteral("--cut-guides")},
         99.2126,
         127.5591,
         30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option.join(u' ').toStdString());
        const QString out = QFile::decodeName(d + "/out.pdf");
        const Outcome outcome = quillmerePdf(
            c.option + QStringList{QStringLiteral("--fill"), QStringLiteral("--copies"), QString::number(c.frames),
                                   QStringLiteral("--paper"), QStringLiteral("A4"), QStringLiteral("-o"), out,
                                   QFile::decodeName(d + "/a.jpg"), QFile::decodeName(d + "/b.jpg")});
        ASSERT_EQ(outcome.status, 0) << outcome.errors.constData();
        ASSERT_TRUE(readback::qpdfCheckPasses(QFile::encodeName(out)));
        QPDF pdf;
        pdf.processFile(QFile::encodeName(out).constData());
        EXPECT_EQ(pdf.getRoot().getKey("/ViewerPreferences").getKey("/PrintScaling").getName(), "/None");
        const auto pages = readback::pagesOf(pdf);
        ASSERT_EQ(pages.size(), 2u); // a page of each picture
        EXPECT_EQ(pages[0].images[0].raw, portrait);
        EXPECT_EQ(pages[1].images[0].raw, landscape);
        // Each filled frame is a clipping rectangle of the frame's size.
        const QRegularExpression clip(QStringLiteral("(\\S+) (\\S+) (\\S+) (\\S+) re W n"));
        int frames = 0;
        for (auto match = clip.globalMatch(QString::fromStdString(pages[0].content)); match.hasNext(); ++frames) {
            const QRegularExpressionMatch m = match.next();
            EXPECT_NEAR(m.captured(3).toDouble(), c.width, 0.01);
            EXPECT_NEAR(m.captured(4).toDouble(), c.height, 0.01);
        }
        EXPECT_EQ(frames, c.frames);
        // Cut guides only when asked for: thin stroked lines.
        const bool guides = c.option.contains(QStringLiteral("--cut-guides"));
        EXPECT_EQ(pages[0].content.find(" l S") != std::string::npos, guides);
        EXPECT_EQ(pages[0].content.find("0.25 w 0 G") != std::string::npos, guides);
    }
}

// What the program does with each kind of target: never an input or the list destroyed, never a
// device or a FIFO replaced, modes as other programs give them.
TEST(PdfCommandTest, TargetsThatWouldDestroySomethingAreRefusedAndModesAreAsUsual)
{
    fixtures::TemporaryFolder dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const QByteArray photo = fixtures::makeJpeg(fixtures::JpegSpec{});
    ASSERT_TRUE(fixtures::writeFile(d + "/a.jpg", photo));
    ASSERT_TRUE(fixtures::writeFile(d + "/list.txt", d + "/a.jpg\n"));
    ASSERT_EQ(mkfifo((d + "/fifo").constData(), 0644), 0);
    ASSERT_EQ(symlink((d + "/a.jpg").constData(), (d + "/link.pdf").constData()), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(fixtures::writeFile(d + "/setuid.pdf", "old"));
    ASSERT_EQ(chmod((d + "/setuid.pdf").constData(), 04755), 0);
    const QString a = QFile::decodeName(d + "/a.jpg");
    const struct {
        const char* target;
        QStringList more;
        int status;
        const char* says;
    } cases[] = {
        {"a.jpg", {}, 2, "would replace the picture"},
        {"link.pdf", {}, 2, "would replace the picture"},
        {"list.txt", {QStringLiteral("--from-file"), QFile::decodeName(d + "/list.txt")}, 2, "would replace the list"},
        {"fifo", {}, 2, "not a regular file"},
        {"folder", {}, 2, "Is a directory"},
        {"folder/", {}, 2, "Is a directory"},
        {"setuid.pdf", {}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const Outcome outcome =
            quillmerePdf(QStringList{QStringLiteral("-o"), QFile::decodeName(d + '/' + c.target), a} + c.more);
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

    // Standard output when it is no terminal; a new file under umask 077 readable by its owner only.
    QProcess toPipe;
    toPipe.start(QStringLiteral(QUILLMERE_PDF_PROGRAM), {QStringLiteral("-o"), QStringLiteral("-"), a});
    ASSERT_TRUE(toPipe.waitForFinished(60000));
    EXPECT_EQ(toPipe.exitCode(), 0);
    EXPECT_TRUE(toPipe.readAllStandardOutput().startsWith("%PDF-1.4"));
    // Standard output that is one of the pictures, or the list, is refused like any other target.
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
