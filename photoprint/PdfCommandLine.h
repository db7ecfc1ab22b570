#pragma once
// The arguments of quillmere-pdf, read as bytes: file paths pass through untouched.
#include "photoprint/PhotoJob.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace qm {

struct PdfCommand {
    PhotoJobOptions options;
    QByteArray output;
    std::vector<QByteArray> pictures;
    std::vector<QByteArray> listFiles; // --from-file: one path per line, read by the caller in order
    bool help = false;
    bool version = false;
};

// Throws std::invalid_argument with a message for the user on a usage error. defaults gives the
// paper and the rest of the options before any argument changes them.
PdfCommand parsePdfCommand(const std::vector<QByteArray>& arguments, const PhotoJobOptions& defaults);

// A list file larger than this is a usage error; so is a line longer than MaxListLine.
inline constexpr qint64 MaxListBytes = 64LL << 20;
inline constexpr qsizetype MaxListLine = 4096;
// The most pictures one PDF is made of, from the command line and the lists together: what the
// planning keeps of each stays well within memory.
inline constexpr qsizetype MaxPictures = 100'000;

// One path per line, appended to paths; a final line break is optional, "\r\n" ends a line too, a
// byte-order mark at the start is skipped, and so are lines of nothing but blanks. Throws
// std::invalid_argument when it is no list of paths (a line too long, a NUL byte) or paths would
// hold more than MaxPictures.
void appendPathsFromList(const QByteArray& list, std::vector<QByteArray>& paths);

// The usage error for more than MaxPictures pictures.
[[noreturn]] void tooManyPictures();

QString pdfCommandUsage();

} // namespace qm
