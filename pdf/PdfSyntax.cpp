/*
 * Formats PDF syntax: rounded numbers, escaped byte strings, UTF-16 hex text, dates with their UTC
 * offset, and the cross-reference as a text table or binary stream entries, both taking the
 * offsets of objects 1 on in order.
 */
#include "pdf/PdfSyntax.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qm {

std::string pdfNumber(double value)
{
    QByteArray text = QByteArray::number(std::abs(value) < 5e-5 ? 0.0 : value, 'f', 4);
    // 10.0000 trims to 10, not 1: the dot check stops once the point is gone.
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    // Rounding just at the cutoff can still leave -0.
    return text == "-0" ? std::string("0") : text.toStdString();
}

std::string pdfLiteralString(const QByteArray& bytes)
{
    std::string out = "(";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            // A bare line end would be read back as a newline whatever it was.
            char octal[5];
            // A control byte becomes a backslash and three octal digits, 0x0A as \012.
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
        } else {
            out += c;
        }
    }
    return out + ")";
}

std::string pdfTextString(const QString& text)
{
    std::string out = "<FEFF";
    for (const QChar c : text) {
        char hex[5];
        // Per UTF-16 unit, so supplementary characters come out as surrogate pairs.
        std::snprintf(hex, sizeof hex, "%04X", c.unicode());
        out += hex;
    }
    return out + ">";
}

std::string pdfDate(const QDateTime& when)
{
    // An offset of -330 minutes prints as -05'30'.
    const int offset = when.offsetFromUtc() / 60;
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d'%02d'", offset < 0 ? '-' : '+', std::abs(offset) / 60,
                  std::abs(offset) % 60);
    return "D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + zone;
}

bool fitsCrossReferenceTable(const std::vector<qint64>& offsets)
{
    return std::all_of(offsets.begin(), offsets.end(), [](qint64 offset) { return offset <= MaxTableOffset; });
}

std::string crossReferenceTable(const std::vector<qint64>& offsets)
{
    // The count includes free object 0: three offsets give 0 4.
    std::string table = "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qint64 offset : offsets) {
        char entry[24];
        // Ten digits, five digits, n and the line end make a 20-byte entry.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offset));
        table += entry;
    }
    return table;
}

std::string crossReferenceStreamData(const std::vector<qint64>& offsets)
{
    std::string data;
    // Eleven bytes per entry, as /W [1 8 2] says: type, 8-byte big-endian offset, 2-byte
    // generation.
    const auto entry = [&data](int type, quint64 field, int generation) {
        data += static_cast<char>(type);
        for (int shift = 56; shift >= 0; shift -= 8)
            data += static_cast<char>((field >> shift) & 0xFF);
        data += static_cast<char>((generation >> 8) & 0xFF);
        data += static_cast<char>(generation & 0xFF);
    };
    entry(0, 0, 0xFFFF);
    for (const qint64 offset : offsets)
        entry(1, static_cast<quint64>(offset), 0);
    return data;
}

} // namespace qm
