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
    QByteArray listFile; // --from-file: one path per line, read by the caller
    bool help = false;
};

// Throws std::invalid_argument with a message for the user on a usage error. defaults gives the
// paper and the rest of the options before any argument changes them.
PdfCommand parsePdfCommand(const std::vector<QByteArray>& arguments, const PhotoJobOptions& defaults);

// A list file larger than this is a usage error; so is a line longer than MaxListLine.
inline constexpr qint64 MaxListBytes = 64LL << 20;
inline constexpr qsizetype MaxListLine = 4096;

// One path per line; a final line break is optional, "\r\n" ends a line too, empty lines are skipped.
// Throws std::invalid_argument when it is no list of paths (a line too long, a NUL byte).
std::vector<QByteArray> pathsFromList(const QByteArray& list);

// A path as it can be shown on a terminal: control characters as \xNN.
QByteArray printablePath(const QByteArray& path);

QString pdfCommandUsage();

} // namespace qm
