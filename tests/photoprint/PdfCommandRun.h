#pragma once
// Runs quillmere-pdf as a user runs it: its exit status and what it says.
#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace qm {

struct Outcome {
    int status;
    QByteArray errors;
    QByteArray output;
};

inline Outcome quillmerePdf(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUILLMERE_PDF_PROGRAM), arguments);
    process.waitForFinished(60000);
    return Outcome{process.exitCode(), process.readAllStandardError(), process.readAllStandardOutput()};
}

} // namespace qm
