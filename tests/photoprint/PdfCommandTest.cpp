#include "QtChecks.h"
#include "fixtures/JpegFixtures.h"
#include "fixtures/TemporaryFolder.h"
#include "pdf/PdfReadBack.h"
#include "photoprint/PdfCommandLine.h"
#include "photoprint/PdfCommandRun.h"
#include "platform/FontAdvice.h"
#include "platform/PathText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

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

TEST(PdfCommandTest, ExitStatusTellsWhetherEveryPictureWentIn)
{
    fixtures::TemporaryFolder dir;
    const QString good = dir.filePath(QStringLiteral("good.jpg"));
    const QString text = dir.filePath(QStringLiteral("text.jpg"));
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(fixtures::writeFile(pathBytes(good), fixtures::makeJpeg(fixtures::JpegSpec{})));
    ASSERT_TRUE(fixtures::writeFile(pathBytes(text), "text"));
    const QString list = dir.filePath(QStringLiteral("list.txt"));
    ASSERT_TRUE(fixtures::writeFile(pathBytes(list), pathBytes(good) + "\n"));

    const Outcome whole = quillmerePdf({QStringLiteral("-o"), out, good});
    EXPECT_EQ(whole.status, 0);
    EXPECT_TRUE(QFile::exists(out));
    // A small picture on a whole page: said once, with the rest of what went in.
    EXPECT_TRUE(whole.errors.contains("Printed below 100 dots per inch, these will look poor: good.jpg ("))
        << whole.errors.constData();
    const Outcome some = quillmerePdf({QStringLiteral("-o"), out, good, text});
    EXPECT_EQ(some.status, 1);
    EXPECT_TRUE(some.errors.contains(pathBytes(text) + ": not a JPEG file")) << some.errors.constData();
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

// A right-to-left override in a name reaches the terminal escaped; with no font at all the notice
// says so and names the package to install; a usage error too shows what was typed with its escapes.
TEST(PdfCommandTest, MessagesEscapeControlCharactersAndSayWhenNoFontIsInstalled)
{
    fixtures::TemporaryFolder dir;
    const QByteArray d = pathBytes(dir.path());
    const QByteArray disguised = d + "/photo\u202Efdp.jpg";
    ASSERT_TRUE(fixtures::writeFile(disguised, fixtures::makeJpeg(fixtures::JpegSpec{})));
    ASSERT_TRUE(fixtures::writeFile(d + "/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), pathText(d + "/fonts.conf"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLMERE_PDF_PROGRAM),
                  {QStringLiteral("--layout"), QStringLiteral("contact"), QStringLiteral("-o"),
                   pathText(d + "/out.pdf"), QString::fromUtf8(disguised)});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray errors = process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), 0) << errors.constData();
    EXPECT_FALSE(errors.contains("\u202E")) << errors.constData();
    EXPECT_TRUE(errors.contains("photo\\u202efdp.jpg (")) << errors.constData();
    EXPECT_TRUE(errors.contains("No font is installed, so the names are not printed; installing " +
                                fontsToInstall({FontNeed::Alphabets}).toUtf8()))
        << errors.constData();
    const Outcome usage =
        quillmerePdf({QStringLiteral("--frob\x1b[2J"), QStringLiteral("-o"), QStringLiteral("x.pdf")});
    EXPECT_EQ(usage.status, 2);
    EXPECT_TRUE(usage.errors.contains("Unknown option --frob\\x1b[2J")) << usage.errors.constData();
}

// DejaVu Sans as it loads and shapes, but with a glyph-name table that claims more names than it
// holds: HarfBuzz's subsetter refuses the font, as it would a damaged one.
QByteArray dejaVuThatCannotBeSubset()
{
    QFile file(QStringLiteral(QUILLMERE_HOST_ROOT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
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
    const QByteArray d = pathBytes(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("fonts")));
    ASSERT_TRUE(fixtures::writeFile(d + "/fonts/DejaVuSans.ttf", dejaVuThatCannotBeSubset()));
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(QUILLMERE_HOST_ROOT "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
        pathText(d + "/fonts/LiberationSans-Regular.ttf")));
    ASSERT_TRUE(fixtures::writeFile(d + "/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + d +
                                                           "/fonts</dir><cachedir>" + d +
                                                           "/cache</cachedir></fontconfig>\n"));
    // Latin and Hebrew letters Liberation Sans draws too; Georgian ones DejaVu Sans alone.
    const QByteArray names[] = {"abc.jpg", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d.jpg", "\xe1\x83\x90.jpg"};
    QStringList arguments{QStringLiteral("--layout"), QStringLiteral("contact"), QStringLiteral("-o"),
                          pathText(d + "/out.pdf")};
    for (const QByteArray& name : names) {
        ASSERT_TRUE(fixtures::writeFile(d + '/' + name, fixtures::makeJpeg(fixtures::JpegSpec{})));
        arguments += pathText(d + '/' + name);
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), pathText(d + "/fonts.conf"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLMERE_PDF_PROGRAM), arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray errors = process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), 0) << errors.constData();
    EXPECT_TRUE(errors.contains("they show as boxes: \xe1\x83\x90.jpg. Installing " +
                                fontsToInstall({FontNeed::OtherScripts}).toUtf8()))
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
    const QByteArray d = pathBytes(dir.path());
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
        const QString out = pathText(d + "/out.pdf");
        const Outcome outcome = quillmerePdf(
            c.option + QStringList{QStringLiteral("--fill"), QStringLiteral("--copies"), QString::number(c.frames),
                                   QStringLiteral("--paper"), QStringLiteral("A4"), QStringLiteral("-o"), out,
                                   pathText(d + "/a.jpg"), pathText(d + "/b.jpg")});
        ASSERT_EQ(outcome.status, 0) << outcome.errors.constData();
        ASSERT_TRUE(readback::qpdfCheckPasses(pathBytes(out)));
        QPDF pdf;
        pdf.processFile(pathBytes(out).constData());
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

// What the program does with a target that is an input, the list or a folder: refused, nothing
// destroyed; standard output when it is no terminal.
TEST(PdfCommandTest, TargetsThatWouldDestroyAnInputOrTheListAreRefused)
{
    fixtures::TemporaryFolder dir;
    const QByteArray d = pathBytes(dir.path());
    const QByteArray photo = fixtures::makeJpeg(fixtures::JpegSpec{});
    ASSERT_TRUE(fixtures::writeFile(d + "/a.jpg", photo));
    ASSERT_TRUE(fixtures::writeFile(d + "/list.txt", d + "/a.jpg\n"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString a = pathText(d + "/a.jpg");
    const struct {
        const char* target;
        QStringList more;
        int status;
        const char* says;
    } cases[] = {
        {"a.jpg", {}, 2, "would replace the picture"},
        {"list.txt", {QStringLiteral("--from-file"), pathText(d + "/list.txt")}, 2, "would replace the list"},
        {"folder", {}, 2, "Is a directory"},
        {"folder/", {}, 2, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const Outcome outcome =
            quillmerePdf(QStringList{QStringLiteral("-o"), pathText(d + '/' + c.target), a} + c.more);
        EXPECT_EQ(outcome.status, c.status) << outcome.errors.constData();
        EXPECT_TRUE(outcome.errors.contains(c.says)) << outcome.errors.constData();
        EXPECT_FALSE(outcome.errors.startsWith('\n'));
    }
    QFile input(a);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    EXPECT_EQ(input.readAll(), photo);
    QFile list(pathText(d + "/list.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), d + "/a.jpg\n");

    // Written to standard output when it is no terminal, byte for byte.
    QProcess toPipe;
    toPipe.start(QStringLiteral(QUILLMERE_PDF_PROGRAM), {QStringLiteral("-o"), QStringLiteral("-"), a});
    ASSERT_TRUE(toPipe.waitForFinished(60000));
    EXPECT_EQ(toPipe.exitCode(), 0);
    const QByteArray piped = toPipe.readAllStandardOutput();
    EXPECT_TRUE(piped.startsWith("%PDF-1.4"));
    ASSERT_TRUE(fixtures::writeFile(d + "/piped.pdf", piped));
    EXPECT_TRUE(readback::qpdfCheckPasses(d + "/piped.pdf"));
}

} // namespace
} // namespace qm
