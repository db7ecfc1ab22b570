#pragma once
// The PDF's own notation: numbers, strings, dates and the cross-reference that indexes the
// objects. Pure formatting, no file.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <string>
#include <vector>

namespace qm {

// A real number with at most four decimals and no trailing zeros; tiny values are 0.
std::string pdfNumber(double value);

// Bytes as a literal string: delimiters and the backslash escaped, control bytes in octal, so
// a reader gets every byte back as it was.
std::string pdfLiteralString(const QByteArray& bytes);

// Any text, as UTF-16 with its byte-order mark, in hexadecimal.
std::string pdfTextString(const QString& text);

// A date as "D:YYYYMMDDHHmmSS+HH'mm'".
std::string pdfDate(const QDateTime& when);

// The classic cross-reference table holds offsets of ten digits at most; past that the
// cross-reference goes into a stream (PDF 1.5).
inline constexpr qint64 MaxTableOffset = 9'999'999'999LL;
bool fitsCrossReferenceTable(const std::vector<qint64>& offsets);

// "xref" with the free entry for object 0, then one 20-byte entry for each object from 1 on.
std::string crossReferenceTable(const std::vector<qint64>& offsets);

// The binary entries of a cross-reference stream with /W [1 8 2]: object 0 free, each object
// from 1 on at its offset.
std::string crossReferenceStreamData(const std::vector<qint64>& offsets);

} // namespace qm
