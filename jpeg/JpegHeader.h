#pragma once
// What a JPEG's markers say about it, read from the head of the file without decoding anything:
// the facts the codec, the PDF writer and the wizard decide by.
#include "platform/RegularFile.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <vector>

namespace qm {

// The colour space of the stored data, decided as libjpeg decides it.
enum class JpegColourSpace { Unknown, Grey, YCbCr, RGB, CMYK, YCCK };

// One APP2 chunk of an embedded ICC profile: where its data lies in the file.
struct IccChunk {
    qint64 offset = 0;
    qint64 length = 0;
    int sequence = 0;
    int count = 0; // of chunks, as this chunk says
};

struct JpegHeader {
    bool hasFrame = false; // a start-of-frame segment was found before the scan data
    int frameMarker = 0;   // 0xC0 .. 0xCF: which kind of start of frame
    int width = 0;
    int height = 0;
    int components = 0;
    int samplePrecision = 0;
    JpegColourSpace colourSpace = JpegColourSpace::Unknown;
    bool progressive = false;
    bool arithmetic = false;
    bool lossless = false;
    bool hierarchical = false;
    bool adobeMarker = false; // an Adobe APP14 segment: CMYK and YCCK data are stored inverted
    int adobeTransform = -1;
    // The ICC profile's chunks in sequence order, at most MaxIccChunks of them (a chunk's number
    // is one byte, so a whole profile has no more and takes at most about 16 MB); empty when the
    // picture carries no profile or more chunks than a profile can have. Every ICC_PROFILE
    // segment counts in iccSegments and its data in iccBytes, however many there are.
    std::vector<IccChunk> icc;
    qint64 iccSegments = 0;
    qint64 iccBytes = 0;
    int orientation = 1; // the EXIF orientation, 1 .. 8; 1 when missing or not valid
    QDateTime taken;     // the EXIF DateTimeOriginal; invalid when missing
    bool jfif = false;
    qint64 scanOffset = 0;               // where the first start-of-scan marker lies; 0 when none was reached
    bool definesHierarchy = false;       // a DHP segment
    bool validSampling = true;           // every component's factors within 1 .. 4
    std::uint8_t quantTablesUsed = 0;    // bit n: a component of the frame uses table n
    std::uint8_t quantTablesDefined = 0; // bit n: a DQT segment before the scan defines table n
    // False when the first scan's spectral selection or successive approximation is one its frame
    // cannot have (baseline data labelled progressive, or the other way round): readers then draw
    // nothing, or noise.
    bool validScan = true;

    // True when every picture shown from this header must be turned by a quarter.
    bool turnedByQuarter() const { return orientation >= 5; }
};

inline constexpr qint64 MaxIccChunks = 255;

// Reads the markers up to the scan data and the first scan's header. Throws JpegError when the data does not start like a
// JPEG; a damaged marker walk ends where the damage begins, with what it found so far.
JpegHeader parseJpegHeader(const char* data, qint64 size);
// The same over an open file; reads only the head of it. Also throws FileReadError.
JpegHeader readJpegHeader(const RegularFile& file);

// The embedded ICC profile, its chunks joined in order; empty when there is none.
QByteArray readIccProfile(const RegularFile& file, const JpegHeader& header);

} // namespace qm
