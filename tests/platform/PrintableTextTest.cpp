#include "platform/PrintableText.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(PrintableTextTest, ControlsReorderingCharactersAndBytesThatAreNoUtf8AreEscaped)
{
    const struct {
        QByteArray bytes;
        const char* shown; // UTF-8
    } cases[] = {
        {"plain name.jpg", "plain name.jpg"},
        {"caf\xc3\xa9 \xe5\x86\x99\xe7\x9c\x9f \xf0\x9f\x93\xb7.jpg",
         "caf\xc3\xa9 \xe5\x86\x99\xe7\x9c\x9f \xf0\x9f\x93\xb7.jpg"},
        {"clear\x1b[2J\a\n\x7f", "clear\\x1b[2J\\x07\\x0a\\x7f"},
        {QByteArray("nul\0", 4), "nul\\x00"},
        {"csi \x9b byte, \xc2\x9b character", "csi \\x9b byte, \\u009b character"},
        {"photo\xe2\x80\xae"
         "gpj.exe",
         "photo\\u202egpj.exe"},
        {"\xe2\x81\xa6isolate\xe2\x81\xa9 \xe2\x80\x8fmark \xd8\x9c \xe2\x80\xa8",
         "\\u2066isolate\\u2069 \\u200fmark \\u061c \\u2028"},
        // A lone lead byte, a cut sequence, an overlong slash, a surrogate, beyond U+10FFFF.
        {"r\xe9sum\xe9", "r\\xe9sum\\xe9"},
        {"cut \xe2\x80", "cut \\xe2\\x80"},
        {"over\xc0\xaflong", "over\\xc0\\xaflong"},
        {"half \xed\xa0\x80", "half \\xed\\xa0\\x80"},
        {"far \xf4\x90\x80\x80", "far \\xf4\\x90\\x80\\x80"},
    };
    for (const auto& c : cases) {
        const QString shown = printableText(c.bytes);
        // The input's hex is printed on failure because the input itself may be unprintable.
        EXPECT_EQ(shown.toUtf8().toStdString(), c.shown) << c.bytes.toHex().constData();
        // Escaping its own output changes nothing.
        EXPECT_EQ(printableText(shown.toUtf8()), shown) << c.bytes.toHex().constData();
    }
}

} // namespace
} // namespace qm
