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

// One path per line; a final line break is optional, "\r\n" ends a line too, empty lines are skipped.
std::vector<QByteArray> pathsFromList(const QByteArray& list);

QString pdfCommandUsage();

} // namespace qm
