#include "fixtures/JpegFixtures.h"
#include "photoprint/PdfCommandLine.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    EXPECT_EQ(parse({"-o", "x.pdf", "--from-file", "list"}).listFile, QByteArray("list"));
    EXPECT_EQ(pathsFromList("a.jpg\r\n\nb c.jpg\n"), (std::vector<QByteArray>{"a.jpg", "b c.jpg"}));
}

TEST(PdfCommandLineTest, UsageErrorsSayWhatIsWrong)
{
    const std::vector<std::vector<QByteArray>> bad = {{"a.jpg"},
                                                      {"-o", "x.pdf"},
                                                      {"-o"},
                                                      {"--paper", "B5", "-o", "x.pdf", "a.jpg"},
                                                      {"--layout", "poster", "-o", "x.pdf", "a.jpg"},
                                                      {"--copies", "100", "-o", "x.pdf", "a.jpg"},
                                                      {"--copies", "two", "-o", "x.pdf", "a.jpg"},
                                                      {"--frobnicate", "-o", "x.pdf", "a.jpg"}};
    for (const auto& arguments : bad)
        EXPECT_THROW(parse(arguments), std::invalid_argument) << arguments.front().constData();
    EXPECT_TRUE(parse({"--help"}).help);
}

// The program as a user runs it: exit status and what it says.
struct Outcome {
    int status;
    QByteArray errors;
};

Outcome quillmerePdf(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUILLMERE_PDF_PROGRAM), arguments);
    process.waitForFinished(60000);
    return Outcome{process.exitCode(), process.readAllStandardError()};
}

TEST(PdfCommandTest, ExitStatusTellsWhetherEveryPictureWentIn)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.jpg"));
    const QString text = dir.filePath(QStringLiteral("text.jpg"));
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(fixtures::writeFile(QFile::encodeName(good), fixtures::makeJpeg(fixtures::JpegSpec{})));
    ASSERT_TRUE(fixtures::writeFile(QFile::encodeName(text), "text"));
    const QString list = dir.filePath(QStringLiteral("list.txt"));
    ASSERT_TRUE(fixtures::writeFile(QFile::encodeName(list), QFile::encodeName(good) + "\n"));

    EXPECT_EQ(quillmerePdf({QStringLiteral("-o"), out, good}).status, 0);
    EXPECT_TRUE(QFile::exists(out));
    const Outcome some = quillmerePdf({QStringLiteral("-o"), out, good, text});
    EXPECT_EQ(some.status, 1);
    EXPECT_TRUE(some.errors.contains(QFile::encodeName(text) + ": not a JPEG file")) << some.errors.constData();
    EXPECT_EQ(quillmerePdf({QStringLiteral("-o"), out, text}).status, 2);
    EXPECT_EQ(quillmerePdf({QStringLiteral("--paper"), QStringLiteral("B5"), QStringLiteral("-o"), out, good}).status,
              2);
    EXPECT_EQ(quillmerePdf({QStringLiteral("--from-file"), list, QStringLiteral("-o"), out}).status, 0);
    EXPECT_EQ(quillmerePdf({QStringLiteral("--help")}).status, 0);
}

} // namespace
} // namespace qm
