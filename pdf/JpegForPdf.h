#pragma once
// Whether a file can go into a PDF unchanged, as the data of a /DCTDecode image: what PDF readers
// decode is baseline or progressive Huffman-coded JPEG of 8-bit samples with 1, 3 or 4 components,
// whose header reaches the scan with the tables the frame needs and whose data reaches the
// end-of-image marker. Bytes after that marker (the video of a "motion photo") stay out. The data
// itself is looked through as it is copied (passJpegData).
#include "jpeg/JpegHeader.h"
#include "platform/RegularFile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace qm {

struct JpegForPdf {
    std::optional<JpegHeader> header; // set when the picture can go in
    QString refusal;                  // why not, otherwise
    qint64 fileSize = 0;
    // Where the picture's bytes end, with their end-of-image marker, at the latest: where the data
    // read through found it, or the file's end when the file ends with one; 0: not looked for.
    qint64 dataLength = 0;
    FileStamp stamp; // of the file inspected
};

// How much is checked: the header alone (a few kilobytes read), or also that the data ends with the
// end-of-image marker (read through only when the file does not end with one).
enum class JpegCheck { Header, Whole };

// Opens the file (its path as bytes) and inspects it; never throws.
JpegForPdf inspectJpegForPdf(const QByteArray& path, JpegCheck check = JpegCheck::Whole);
// The same on a file already open, so what is checked is what is then copied. Never throws.
JpegForPdf inspectOpenedJpegForPdf(const RegularFile& file, JpegCheck check = JpegCheck::Whole);

// The reason a picture with that header cannot go in unchanged, or "" when it can.
QString pdfRefusal(const JpegHeader& header);

// Where a picture's data read through ends: just past the end-of-image marker that ends its scans,
// or 0 with the damage found first (the data ends early, or a later scan of a progressive picture
// has parameters none can have, which readers draw as nothing).
struct JpegDataEnd {
    qint64 end = 0;
    QString damage;
};

// The end of the scans of the picture with that header, read through in pieces. Throws
// FileReadError.
JpegDataEnd endOfImage(const RegularFile& file, const JpegHeader& header);

// Where passJpegData hands the bytes it has looked through, in order.
using JpegDataPass = std::function<void(const char* data, qint64 size)>;

// Reads the file once from its start, in blocks, and hands each to pass once looked through: the
// picture's bytes up to and with the end-of-image marker that ends the scans of the picture with
// that header, so the data passed on is the data looked through (the header before it is the one
// just inspected on the same open file). Returns the damage found first (every byte read until then
// was passed on), "" when the data is whole. Throws FileReadError, and whatever pass throws.
QString passJpegData(const RegularFile& file, const JpegHeader& header, const JpegDataPass& pass);

// True when two inspections describe the same picture as far as the PDF is concerned.
bool samePicture(const JpegHeader& a, const JpegHeader& b);

} // namespace qm
