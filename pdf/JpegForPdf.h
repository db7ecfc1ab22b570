#pragma once
// Whether a file can go into a PDF unchanged, as the data of a /DCTDecode image: what PDF readers
// decode is baseline or progressive Huffman-coded JPEG of 8-bit samples with 1, 3 or 4 components.
#include "thumbs/JpegHeader.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qm {

struct JpegForPdf {
    std::optional<JpegHeader> header; // set when the picture can go in
    QString refusal;                  // why not, otherwise
    qint64 fileSize = 0;
};

// Opens the file (its path as bytes) and reads its header; never throws.
JpegForPdf inspectJpegForPdf(const QByteArray& path);

// The reason a picture with that header cannot go in unchanged, or "" when it can.
QString pdfRefusal(const JpegHeader& header);

} // namespace qm
