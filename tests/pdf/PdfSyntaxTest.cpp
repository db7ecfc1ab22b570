/*
 * Checks the PDF syntax helpers. Numbers are rounded to four decimals and tiny values are written
 * as 0. Literal strings escape delimiters and write control bytes in octal. Text strings become
 * UTF-16BE hex with a byte order mark, and dates carry their zone offset. Offsets small enough for
 * ten digits go into a classic cross-reference table, and larger ones go into a cross-reference
 * stream.
 */
#include "pdf/PdfSyntax.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(PdfSyntaxTest, NumbersAndStringsReadBackAsWritten)
{
    const std::pair<double, const char*> numbers[] = {
        {0, "0"}, {1, "1"}, {-2.5, "-2.5"}, {283.46456, "283.4646"}, {1e-6, "0"}, {-1e-6, "0"}, {100.10, "100.1"}};
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(pdfNumber(value), text) << value;
    EXPECT_EQ(pdfLiteralString("a(b)\\c"), "(a\\(b\\)\\\\c)");
    EXPECT_EQ(pdfLiteralString("line\nbreak\r\x01"), "(line\\012break\\015\\001)");
    EXPECT_EQ(pdfTextString(QStringLiteral("A\u00e9\u65e5")), "<FEFF004100E965E5>");
    EXPECT_EQ(pdfDate(QDateTime(QDate(2026, 12, 15), QTime(13, 44, 5), QTimeZone(3600 + 1800))),
              "D:20261215134405+01'30'");
}

TEST(PdfSyntaxTest, OffsetsPastTenDigitsGoIntoACrossReferenceStream)
{
    const std::vector<qint64> small = {15, MaxTableOffset};
    ASSERT_TRUE(fitsCrossReferenceTable(small));
    const std::string table = crossReferenceTable(small);
    // Entry 0 is the head of the free list; the listed offsets become objects 1 and 2, so two
    // offsets give the count 3.
    EXPECT_EQ(table, "xref\n0 3\n0000000000 65535 f \n0000000015 00000 n \n9999999999 00000 n \n");
    // Every entry of the table is 20 bytes; an eleven-digit offset would break that.
    EXPECT_FALSE(fitsCrossReferenceTable({15, MaxTableOffset + 1}));
    const std::string stream = crossReferenceStreamData({15, 12'345'678'901LL});
    // Three entries of 11 bytes each: a type byte, eight offset bytes and two generation bytes.
    // The free entry is type 0 with generation FF FF.
    ASSERT_EQ(stream.size(), 3u * 11u);
    EXPECT_EQ(stream.substr(0, 11), std::string("\0\0\0\0\0\0\0\0\0\xFF\xFF", 11));
    EXPECT_EQ(stream[11], '\1');
    qint64 offset = 0;
    // The third entry starts at 22; after its type byte, bytes 23 to 30 hold the offset
    // big-endian.
    for (int i = 0; i < 8; ++i)
        offset = (offset << 8) | static_cast<unsigned char>(stream[23 + i]);
    EXPECT_EQ(offset, 12'345'678'901LL);
}

} // namespace
} // namespace qm
