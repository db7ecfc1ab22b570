// The captions as poppler's tools read them back out of the PDF: its text, and the page drawn.
#include "photoprint/CaptionPdfFixture.h"
#include "photoprint/MissingGlyphs.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QProcess>

#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

// Returns the tool's standard output even when it fails. A run that takes over a minute, or exits
// nonzero, only marks the test failed; it does not stop it.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return process.readAllStandardOutput();
}

// The caption strip of the first cell, as pdftoppm draws it at 300 dots per inch.
// The first cell's name strip, where that caption stands: right under its picture.
QImage firstCaption(const QByteArray& pdf, const PdfText& caption)
{
    // With -singlefile, the last argument is the output root, so the page lands beside the PDF
    // under the PDF's name plus ".png".
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-singlefile"),
                                     QStringLiteral("-png"), QFile::decodeName(pdf), QFile::decodeName(pdf)});
    const QImage page(QFile::decodeName(pdf) + QStringLiteral(".png"));
    const Sheet sheet = sheetFor(*paperNamed(QStringLiteral("A4")), false);
    const QRectF cell = framesOnSheet(*layoutNamed(QStringLiteral("contact")), sheet).front().caption;
    // Keeps the cell's size but moves it so that its lower edge (top() in these y-up point
    // coordinates) sits 3 points below the caption's baseline. This keeps descenders inside the
    // strip.
    const QRectF strip = cell.translated(0, caption.baseline.y() - 3 - cell.top());
    // 300 dots per inch over 72 points per inch is about 4.17 pixels per point.
    const double scale = 300.0 / 72;
    // The image counts rows from the top, so the strip's upper edge, bottom(), is subtracted from
    // the sheet height. For example, an upper edge at 800 points on an 842-point-high sheet starts
    // 42 points down, which is row 175.
    return page.copy(QRectF(strip.left() * scale, (sheet.size.height() - strip.bottom()) * scale, strip.width() * scale,
                            strip.height() * scale)
                         .toAlignedRect());
}

// Compares only the area both images share. Grey is bucketed into four bands of 64 levels, so
// small anti-aliasing shifts inside a band are not counted, while ink against paper is.
int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            count += qGray(a.pixel(x, y)) / 64 != qGray(b.pixel(x, y)) / 64;
    return count;
}

TEST_F(CaptionPdfTest, EveryNameComesBackOutOfThePdfAsItWasShown)
{
    // "Summer " is 7 bytes, so 35 repeats make 245, and the 19-byte tail brings the name to 264.
    const QByteArray longName = QByteArray("Summer ").repeated(35) + "end of the name.jpg";
    ASSERT_EQ(longName.size(), 264);
    // Keeping the last 255 bytes drops "Summer Su". The caption must therefore start "mmer
    // Summer", and it is expected to be shortened with an ellipsis.
    const QByteArray longest = longName.right(255);
    struct Case {
        QByteArray name;
        QString shown; // empty: shortened
    };
    const std::vector<Case> cases = {
        {"plain.jpg", QStringLiteral("plain.jpg")},
        {"Caf\xc3\xa9 cr\xc3\xa8me.jpg", QStringLiteral("Caf\u00e9 cr\u00e8me.jpg")},
        {"Paris \xe2\x80\x93 \xe2\x80\x9cnuit\xe2\x80\x9d \xe2\x82\xac \xc5\x92uvre.jpg",
         QStringLiteral("Paris \u2013 \u201cnuit\u201d \u20ac \u0152uvre.jpg")},
        {"cafe\xcc\x81 decomposed.jpg", QStringLiteral("caf\u00e9 decomposed.jpg")},
        {QStringLiteral("Отпуск на море.jpg").toUtf8(), QStringLiteral("Отпуск на море.jpg")},
        {QStringLiteral("Καλοκαίρι.jpg").toUtf8(), QStringLiteral("Καλοκαίρι.jpg")},
        {QStringLiteral("שלום עולם.jpg").toUtf8(), QStringLiteral("שלום עולם.jpg")},
        {QStringLiteral("مرحبا بالعالم.jpg").toUtf8(), QStringLiteral("مرحبا بالعالم.jpg")},
        {QStringLiteral("夏休み 北京.jpg").toUtf8(), QStringLiteral("夏休み 北京.jpg")},
        {QStringLiteral("東京タワー.jpg").toUtf8(), QStringLiteral("東京タワー.jpg")},
        {QStringLiteral("서울 여행.jpg").toUtf8(), QStringLiteral("서울 여행.jpg")},
        {QStringLiteral("party \U0001F389.jpg").toUtf8(), QStringLiteral("party \U0001F389.jpg")},
        {"bad\xff\xfename.jpg", QStringLiteral("bad\ufffd\ufffdname.jpg")},
        {longest, QString()},
    };
    std::vector<QByteArray> names;
    for (const Case& c : cases)
        names.push_back(c.name);
    const PhotoJob job = contactSheet(names);
    // Every name, including the invalid UTF-8 and the 255-byte one, must be accepted, giving one
    // caption per case on the first page.
    ASSERT_TRUE(job.refused.empty());
    const std::vector<PdfText>& texts = job.document.pages.at(0).texts;
    ASSERT_EQ(texts.size(), cases.size());

    // pdftotext wraps right-to-left stretches in embedding marks of its own.
    QString extracted = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QFile::decodeName(write(job.document)), QStringLiteral("-")}));
    // U+202B and U+202C are the right-to-left embedding and pop marks. Without removing them, the
    // Hebrew and Arabic lines would not equal their captions.
    extracted.remove(QChar(0x202B)).remove(QChar(0x202C));
    // A set makes each caption's presence independent of the order pdftotext lays lines out in.
    // Trimming drops the padding pdftotext adds around a line.
    std::set<QString> lines;
    for (const QString& line : extracted.split(u'\n', Qt::SkipEmptyParts))
        lines.insert(line.trimmed());

    // The slots come in the same order as the texts, so text i is checked against cell i.
    const std::vector<FrameSlot> slots =
        framesOnSheet(*layoutNamed(QStringLiteral("contact")), sheetFor(*paperNamed(QStringLiteral("A4")), false));
    for (size_t i = 0; i < cases.size(); ++i) {
        const PdfText& text = texts[i];
        // Only the shortened long name has no exact expected text. The decomposed "cafe" plus
        // combining acute is expected in composed form, and each invalid byte as one U+FFFD.
        if (cases[i].shown.isEmpty()) {
            EXPECT_TRUE(text.caption.text.contains(QChar(0x2026)));
            EXPECT_TRUE(text.caption.text.startsWith(QStringLiteral("mmer Summer")));
            EXPECT_TRUE(text.caption.text.endsWith(QStringLiteral("name.jpg")));
        } else {
            EXPECT_EQ(text.caption.text, cases[i].shown);
        }
        EXPECT_TRUE(lines.count(text.caption.text)) << text.caption.text.toStdString() << " not in\n"
                                                    << extracted.toStdString();
        // Within its own cell's strip.
        EXPECT_GE(text.baseline.x(), slots[i].caption.left());
        // The caption width is in units of the font size, so multiplying by size gives points from
        // the baseline's start to the caption's end.
        EXPECT_LE(text.baseline.x() + text.caption.width * text.size, slots[i].caption.right());
    }
    // The notice must name the emoji caption and point to the fonts-symbola package. The Cyrillic
    // caption, which the fonts can draw, must not appear in it.
    const QString notice = missingGlyphsNotice(job.document);
    EXPECT_TRUE(notice.contains(QStringLiteral("party \U0001F389.jpg"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("fonts-symbola"))) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("Отпуск")));
    // A name that is not UTF-8 is beyond what the temporary folder's own clean-up can name.
    ::unlink((QFile::encodeName(dir.path()) + "/bad\xff\xfename.jpg").constData());
}

TEST_F(CaptionPdfTest, ANameStackedWithMarksKeepsTheCharacterMapReadable)
{
    // One base letter carrying 100 combining acute accents, to stress the PDF's character map with
    // a very long entry.
    const QString stacked = QStringLiteral("a") + QString(100, QChar(0x0301)) + QStringLiteral(".jpg");
    const PhotoJob job = contactSheet({stacked.toUtf8()}, "stacked");
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QFile::decodeName(write(job.document, "stacked.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    // pdftotext reports "Illegal entry" for a ToUnicode entry it cannot parse, so its absence
    // means the map stayed readable.
    EXPECT_FALSE(process.readAllStandardError().contains("Illegal entry"));
    // pdftotext gives the first accent back composed with the a, and the next one as a mark.
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).startsWith(QStringLiteral("\u00e1\u0301")));
}

TEST_F(CaptionPdfTest, ACyrillicNameIsDrawnInItsOwnLetters)
{
    const PhotoJob cyrillic = contactSheet({QStringLiteral("Отпуск.jpg").toUtf8()}, "cyrillic");
    // Six question marks match the six Cyrillic letters, so a renderer that fell back to "?" would
    // draw nearly the same strip.
    const PhotoJob questionMarks = contactSheet({"??????.jpg"}, "questions");
    PdfDocument uncaptioned = cyrillic.document;
    // The same page with no captions at all serves as the blank baseline.
    uncaptioned.pages[0].texts.clear();
    const PdfText& caption = cyrillic.document.pages[0].texts.at(0);
    const QImage drawn = firstCaption(write(cyrillic.document, "cyrillic.pdf"), caption);
    // All three images are cropped at the Cyrillic caption's position, so they cover the same area
    // of each page.
    const QImage blank = firstCaption(write(uncaptioned, "blank.pdf"), caption);
    const QImage asQuestions = firstCaption(write(questionMarks.document, "questions.pdf"), caption);
    ASSERT_FALSE(drawn.isNull());
    // More than 200 pixels changing band against both the blank strip and the question-mark strip
    // means real letter shapes were drawn.
    EXPECT_GT(differingPixels(drawn, blank), 200);
    EXPECT_GT(differingPixels(drawn, asQuestions), 200);
    // An empty notice means no Cyrillic glyph was missing from the fonts used.
    EXPECT_TRUE(missingGlyphsNotice(cyrillic.document).isEmpty());
}

// Captions on the print layouts: the date each picture was taken (the file's day when its camera
// wrote none) or its name, under the picture inside its frame.
TEST_F(CaptionPdfTest, PrintsCarryTheDateTakenOrTheNameUnderThePictureInsideTheirFrames)
{
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_TRUE(
        fixtures::writeFile(folder + "/dated.jpg",
                            fixtures::makeJpeg(fixtures::JpegSpec{
                                .width = 600, .height = 400, .orientation = 1, .dateTaken = "2024:07:14 10:30:00"})));
    ASSERT_TRUE(fixtures::writeFile(folder + "/undated.jpg", picture));
    const QDateTime fileDay(QDate(2023, 3, 5), QTime(12, 0));
    // Both the access time and the modification time are set, so the undated picture's file day is
    // 5 March 2023.
    const timespec times[2] = {{fileDay.toSecsSinceEpoch(), 0}, {fileDay.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder + "/undated.jpg").constData(), times, 0), 0);
    // The expected dates use the running locale's short format, so the comparison holds under any
    // locale the tests run in.
    const QString dated = QLocale().toString(QDate(2024, 7, 14), QLocale::ShortFormat);
    const QString undated = QLocale().toString(QDate(2023, 3, 5), QLocale::ShortFormat);

    const struct {
        const char* layout;
        CaptionChoice captions;
        QStringList expected;
    } cases[] = {{"10x15", CaptionChoice::DateTaken, {dated, undated}},
                 {"full", CaptionChoice::DateTaken, {dated, undated}},
                 {"id-35x45", CaptionChoice::FileName, {QStringLiteral("dated.jpg"), QStringLiteral("undated.jpg")}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        PhotoJobOptions options;
        options.paper = *paperNamed(QStringLiteral("A4"));
        options.layout = *layoutNamed(QString::fromLatin1(c.layout));
        options.captions = c.captions;
        const PhotoJob job = planPhotoJob({folder + "/dated.jpg", folder + "/undated.jpg"}, options);
        QStringList captions;
        for (const PdfPage& page : job.document.pages) {
            // Each drawn picture carries exactly one caption, and text i belongs to draw i.
            ASSERT_EQ(page.texts.size(), page.draws.size());
            for (size_t i = 0; i < page.draws.size(); ++i) {
                captions += page.texts[i].caption.text;
                // The caption stands below its picture and within the picture's column.
                const QRectF shown =
                    page.draws[i].clip ? *page.draws[i].clip : page.draws[i].matrix.mapRect(QRectF(0, 0, 1, 1));
                // In y-up coordinates, top() is the picture's lower edge. The baseline must be at
                // least 6 points below it, with 0.01 allowed for rounding.
                EXPECT_LE(page.texts[i].baseline.y() + 6, shown.top() + 0.01);
                EXPECT_GE(page.texts[i].baseline.x(), shown.left() - 1);
            }
        }
        EXPECT_EQ(captions, c.expected);
        QString extracted = QString::fromUtf8(
            run(QStringLiteral("pdftotext"), {QFile::decodeName(write(job.document)), QStringLiteral("-")}));
        for (const QString& caption : c.expected)
            EXPECT_TRUE(extracted.contains(caption)) << caption.toStdString();
    }
    // Without the choice, no caption on a print layout.
    PhotoJobOptions plain;
    plain.paper = *paperNamed(QStringLiteral("A4"));
    plain.layout = *layoutNamed(QStringLiteral("10x15"));
    EXPECT_TRUE(planPhotoJob({folder + "/dated.jpg"}, plain).document.pages[0].texts.empty());
}

} // namespace
} // namespace qm
