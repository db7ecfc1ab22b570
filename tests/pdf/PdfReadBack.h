/*
 * Reads back a PDF the tests have written, using the QPDF library and the qpdf program. pagesOf
 * walks the pages in document order and, for each page, collects its images with their stored
 * bytes, its decoded content stream and its media box size. qpdfCheckPasses runs qpdf --check on a
 * path as a separate process.
 */
#pragma once
// Reads a written PDF back with QPDF's own reader, for the tests' checks.
#include <QByteArray>
#include <QProcess>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <map>
#include <string>
#include <vector>

namespace qm::readback {

// One image resource of a page: its name, the QPDF stream and its bytes with no filter undone,
// which for a DCTDecode image are the JPEG bytes themselves.
struct Image {
    std::string name;
    QPDFObjectHandle stream;
    QByteArray raw; // the stream's data exactly as stored
};

struct Page {
    std::vector<Image> images;
    std::string content;
    double width = 0, height = 0;
};

inline std::vector<Page> pagesOf(QPDF& pdf)
{
    std::vector<Page> pages;
    for (QPDFPageObjectHelper& helper : QPDFPageDocumentHelper(pdf).getAllPages()) {
        Page page;
        // getRawStreamData leaves filters applied, so an embedded JPEG can be compared byte for
        // byte with its source file.
        for (auto [name, stream] : helper.getImages()) {
            const auto data = stream.getRawStreamData();
            page.images.push_back(
                Image{name, stream,
                      QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()))});
        }
        // /Contents is read as one stream; generalized decoding undoes its compression, so drawing
        // operators can be searched as text.
        const auto content = helper.getObjectHandle().getKey("/Contents").getStreamData(qpdf_dl_generalized);
        page.content.assign(reinterpret_cast<const char*>(content->getBuffer()), content->getSize());
        QPDFObjectHandle box = helper.getObjectHandle().getKey("/MediaBox");
        // MediaBox is [llx lly urx ury]; items 2 and 3 equal width and height only while the box
        // starts at the origin.
        page.width = box.getArrayItem(2).getNumericValue();
        page.height = box.getArrayItem(3).getNumericValue();
        pages.push_back(std::move(page));
    }
    return pages;
}

// qpdf --check's verdict: true when it found no error.
inline bool qpdfCheckPasses(const QByteArray& path)
{
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), QString::fromLocal8Bit(path)});
    // Also false when qpdf does not finish within 60 seconds, crashes or cannot be started.
    return check.waitForFinished(60000) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

} // namespace qm::readback
