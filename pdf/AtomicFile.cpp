/*
 * Puts the PDF's output through WholeFile, turning each FileWriteError into a PdfError whose
 * message suits its kind, and a commit that reports false into PdfCancelled.
 */
#include "pdf/AtomicFile.h"

#include <string>

namespace qm {

namespace {

// Only folder and not-regular errors get their own wording; Target falls through to the general
// message with the system's reason.
PdfError pdfErrorOf(const FileWriteError& error)
{
    switch (error.kind()) {
    case FileWriteError::Kind::Folder:
        return PdfError(std::string("Cannot write in the folder of the PDF: ") + error.what());
    case FileWriteError::Kind::NotRegular:
        return PdfError("Cannot write the PDF: it would replace something that is not a regular file");
    case FileWriteError::Kind::Target:
        break;
    }
    return PdfError(std::string("Cannot write the PDF: ") + error.what());
}

// A helper, so that the member initializer's failure is thrown as a PdfError.
WholeFile openTarget(const QByteArray& target)
{
    try {
        return WholeFile(target);
    } catch (const FileWriteError& error) {
        throw pdfErrorOf(error);
    }
}

} // namespace

AtomicFile::AtomicFile(const QByteArray& target) : m_file(openTarget(target)) {}

void AtomicFile::write(const char* data, std::size_t size)
{
    try {
        m_file.write(data, size);
    } catch (const FileWriteError& error) {
        throw pdfErrorOf(error);
    }
}

void AtomicFile::commit(const std::atomic<bool>* stop)
{
    bool committed = false;
    try {
        committed = m_file.commit(stop);
    } catch (const FileWriteError& error) {
        throw pdfErrorOf(error);
    }
    // False means WholeFile saw the stop before the file was put in place.
    if (!committed)
        throw PdfCancelled();
}

} // namespace qm
