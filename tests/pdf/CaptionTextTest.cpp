#include "pdf/CaptionText.h"
#include "photoprint/QtGeometry.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// The characters of the glyphs as they stand on the line, left to right.
QStringList visualTexts(const CaptionText& caption)
{
    QStringList texts;
    for (const CaptionRun& run : caption.runs)
        for (const CaptionGlyph& glyph : run.glyphs)
            if (!glyph.text.isEmpty())
                texts += glyph.text;
    return texts;
}

std::vector<unsigned> glyphsOf(const CaptionText& caption)
{
    std::vector<unsigned> glyphs;
    for (const CaptionRun& run : caption.runs)
        for (const CaptionGlyph& glyph : run.glyphs)
            glyphs.push_back(glyph.glyph);
    return glyphs;
}

TEST(CaptionTextTest, FileNamesBecomeComposedTextWithInvalidBytesReplaced)
{
    EXPECT_EQ(captionOfFileName("cafe\xcc\x81.jpg"), QStringLiteral("caf\u00e9.jpg"));
    EXPECT_EQ(captionOfFileName("bad\xff\xfe.jpg"), QStringLiteral("bad\ufffd\ufffd.jpg"));
    EXPECT_EQ(captionOfFileName("two\nlines.jpg"), QStringLiteral("two\ufffdlines.jpg"));
    // Explicit overrides, embeddings and isolates cannot disguise an extension.
    for (const char* control : {"\u202E", "\u202D", "\u202B", "\u2067", "\u2068"}) {
        const QString caption = captionOfFileName(QByteArray("photo") + control + "fdp.jpg");
        EXPECT_EQ(caption, QStringLiteral("photo\ufffdfdp.jpg"));
        EXPECT_TRUE(visualTexts(shapeCaption(caption)).join(QString()).endsWith(QStringLiteral("fdp.jpg")));
    }
}

TEST(CaptionTextTest, RightToLeftNamesReadRightToLeftBeforeTheirExtension)
{
    // Hebrew letters stand in reverse on the line; the extension stays at the right end.
    EXPECT_EQ(visualTexts(shapeCaption(QStringLiteral("\u05e9\u05dc\u05d5\u05dd.jpg"))),
              (QStringList{QStringLiteral("\u05dd"), QStringLiteral("\u05d5"), QStringLiteral("\u05dc"),
                           QStringLiteral("\u05e9"), ".", "j", "p", "g"}));
    // Arabic letters join: in a word they take other forms than each alone.
    const CaptionText word = shapeCaption(QStringLiteral("\u0633\u0644\u0645"));
    std::vector<unsigned> alone;
    for (const QChar c : QStringLiteral("\u0645\u0644\u0633"))
        alone.push_back(glyphsOf(shapeCaption(QString(c))).front());
    EXPECT_EQ(glyphsOf(word).size(), 3u);
    EXPECT_NE(glyphsOf(word), alone);
    EXPECT_TRUE(word.missing.isEmpty());
}

TEST(CaptionTextTest, EachScriptFindsAFontAndWhatNoneDrawsIsReported)
{
    struct Case {
        const char* name;
        QString text;
        QString missing;
    };
    const Case cases[] = {
        {"Latin", QStringLiteral("Caf\u00e9 \u2013 \u201cParis\u201d \u20ac \u0152"), {}},
        {"Cyrillic", QStringLiteral("\u041e\u0442\u043f\u0443\u0441\u043a"), {}},
        {"Greek", QStringLiteral("\u039a\u03b1\u03bb\u03bf\u03ba\u03b1\u03af\u03c1\u03b9"), {}},
        {"Chinese", QStringLiteral("\u590f\u4f11"), {}},
        {"Japanese", QStringLiteral("\u6771\u4eac\u30bf\u30ef\u30fc"), {}},
        {"Korean", QStringLiteral("\uc11c\uc6b8"), {}},
        {"emoji", QStringLiteral("party \U0001F389\U0001F389"), QStringLiteral("\U0001F389")},
    };
    for (const Case& c : cases) {
        const CaptionText caption = shapeCaption(c.text);
        EXPECT_EQ(caption.missing, c.missing) << c.name;
        EXPECT_EQ(visualTexts(caption).join(QString()), c.text) << c.name;
        EXPECT_GT(caption.width, 0.3 * c.text.size()) << c.name;
        const std::vector<unsigned> glyphs = glyphsOf(caption);
        EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), 0u), c.missing.isEmpty() ? 0 : 2) << c.name;
    }
}

TEST(CaptionTextTest, ALongNameLosesItsMiddleAndKeepsItsEndAndExtension)
{
    const QString name = QStringLiteral("Summer holiday at the sea with the whole family, day three.jpg");
    struct Case {
        double width;
        QString expectedStart;
        QString expectedEnd;
    };
    const Case cases[] = {
        {100, QStringLiteral("Summer"), QStringLiteral("three.jpg")},
        {40, QStringLiteral("Su"), QStringLiteral(".jpg")},
    };
    for (const Case& c : cases) {
        const CaptionText fitted = fitCaption(name, 6, c.width);
        EXPECT_LE(fitted.width * 6, c.width);
        EXPECT_TRUE(fitted.text.startsWith(c.expectedStart)) << fitted.text.toStdString();
        EXPECT_TRUE(fitted.text.endsWith(c.expectedEnd)) << fitted.text.toStdString();
        EXPECT_EQ(fitted.text.count(QChar(0x2026)), 1);
        // As little is cut as it takes: it falls short of the room by less than one character.
        EXPECT_GT(fitted.width * 6, c.width - 6);
    }
    EXPECT_EQ(fitCaption(name, 6, 1000).text, name);
    EXPECT_EQ(fitCaption(name, 6, 3).text, QString());
}

TEST(CaptionTextTest, ShorteningNeverSplitsACharacterAsTheReaderSeesIt)
{
    // Flags are pairs of regional indicators; a cut between the two would show two wrong letters.
    QString flags;
    for (int i = 0; i < 20; ++i)
        flags += QStringLiteral("\U0001F1EB\U0001F1F7");
    const QString fitted = fitCaption(flags + QStringLiteral(".jpg"), 6, 60).text;
    const qsizetype cut = fitted.indexOf(QChar(0x2026));
    ASSERT_GT(cut, 0);
    // Each side holds whole flags: four UTF-16 units each.
    EXPECT_EQ(cut % 4, 0);
    EXPECT_EQ((fitted.size() - cut - 1 - 4) % 4, 0);
}

TEST(CaptionTextTest, TheOutlineIsTheGlyphsAtTheirPlaces)
{
    const CaptionText caption = shapeCaption(QStringLiteral("\u041e\u0442 ab"));
    const QRectF box = captionOutline(caption, 10).boundingRect();
    EXPECT_GT(box.width(), 0.8 * caption.width * 10 - 2);
    EXPECT_LE(box.right(), caption.width * 10 + 1);
    EXPECT_GT(box.top(), -3);   // descends little below the baseline
    EXPECT_LT(box.bottom(), 9); // below the size
    EXPECT_TRUE(captionOutline(shapeCaption(QString()), 10).isEmpty());
}

} // namespace
} // namespace qm
