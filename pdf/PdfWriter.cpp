#include "pdf/PdfWriter.h"

#include "pdf/StandardFont.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

using Object = QPDFObjectHandle;

// Hands a JPEG file's bytes to the writer when it writes the image, a block at a time, so the PDF
// never holds more than one picture in memory.
class JpegFileData : public QPDFObjectHandle::StreamDataProvider {
public:
    JpegFileData(QByteArray path, qint64 expectedSize) : m_path(std::move(path)), m_expectedSize(expectedSize) {}
    void provideStreamData(QPDFObjGen const&, Pipeline* pipeline) override
    {
        try {
            const RegularFile file(m_path);
            if (file.size() != m_expectedSize)
                throw PdfError("A picture changed while the PDF was written: " + m_path.toStdString());
            std::vector<char> block(256 * 1024);
            qint64 offset = 0;
            while (offset < m_expectedSize) {
                const qint64 n = file.readAt(offset, block.data(), static_cast<qint64>(block.size()));
                if (n <= 0)
                    throw PdfError("A picture ended early while the PDF was written: " + m_path.toStdString());
                pipeline->write(reinterpret_cast<unsigned char const*>(block.data()), static_cast<size_t>(n));
                offset += n;
            }
        } catch (const FileReadError& error) {
            throw PdfError(std::string(error.what()) + ": " + m_path.toStdString());
        }
        pipeline->finish();
    }

private:
    QByteArray m_path;
    qint64 m_expectedSize;
};

// Counts the writer's progress in pages and asks whether to go on.
class PageProgress : public QPDFWriter::ProgressReporter {
public:
    PageProgress(const PdfProgress& progress, int pages) : m_progress(progress), m_pages(pages) {}
    void reportProgress(int percent) override
    {
        const int done = std::min(m_pages, percent * m_pages / 100);
        if (m_progress && !m_progress(done, m_pages))
            throw PdfCancelled();
    }

private:
    const PdfProgress& m_progress;
    int m_pages;
};

std::string number(double value)
{
    QByteArray text = QByteArray::number(std::abs(value) < 5e-5 ? 0.0 : value, 'f', 4);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    return text.toStdString();
}

std::string pdfString(const QByteArray& bytes)
{
    std::string out = "(";
    for (const char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ")";
}

Object colourSpace(QPDF& pdf, const PdfPicture& picture)
{
    const JpegHeader& h = picture.header;
    const char* device = h.components == 1 ? "/DeviceGray" : h.components == 4 ? "/DeviceCMYK" : "/DeviceRGB";
    if (h.icc.empty())
        return Object::newName(device);
    QByteArray profile;
    try {
        profile = readIccProfile(RegularFile(picture.path), h);
    } catch (const FileReadError&) {
    }
    if (profile.isEmpty())
        return Object::newName(device);
    Object stream = Object::newStream(&pdf, profile.toStdString());
    stream.getDict().replaceKey("/N", Object::newInteger(h.components));
    stream.getDict().replaceKey("/Alternate", Object::newName(device));
    Object space = Object::newArray();
    space.appendItem(Object::newName("/ICCBased"));
    space.appendItem(stream);
    return space;
}

Object imageObject(QPDF& pdf, const PdfPicture& picture)
{
    const JpegHeader& h = picture.header;
    qint64 size = 0;
    try {
        size = RegularFile(picture.path).size();
    } catch (const FileReadError& error) {
        throw PdfError(std::string(error.what()) + ": " + picture.path.toStdString());
    }
    Object image = Object::newStream(&pdf);
    Object dict = image.getDict();
    dict.replaceKey("/Type", Object::newName("/XObject"));
    dict.replaceKey("/Subtype", Object::newName("/Image"));
    dict.replaceKey("/Width", Object::newInteger(h.width));
    dict.replaceKey("/Height", Object::newInteger(h.height));
    dict.replaceKey("/BitsPerComponent", Object::newInteger(8));
    dict.replaceKey("/ColorSpace", colourSpace(pdf, picture));
    // Photoshop and libjpeg store CMYK and YCCK with the inks inverted and say so in an Adobe marker.
    if (h.components == 4 && h.adobeMarker)
        dict.replaceKey("/Decode", Object::parse("[1 0 1 0 1 0 1 0]"));
    image.replaceStreamData(std::make_shared<JpegFileData>(picture.path, size), Object::newName("/DCTDecode"),
                            Object::newNull());
    return image;
}

std::string contentOf(const PdfPage& page)
{
    std::string content;
    for (const PdfDraw& draw : page.draws) {
        content += "q\n";
        if (draw.clip) {
            const QRectF& c = *draw.clip;
            content += number(c.left()) + ' ' + number(c.top()) + ' ' + number(c.width()) + ' ' + number(c.height()) +
                       " re W n\n";
        }
        const QTransform& m = draw.matrix;
        content += number(m.m11()) + ' ' + number(m.m12()) + ' ' + number(m.m21()) + ' ' + number(m.m22()) + ' ' +
                   number(m.dx()) + ' ' + number(m.dy()) + " cm\n/Im" + std::to_string(draw.picture) + " Do\nQ\n";
    }
    for (const PdfText& text : page.texts) {
        content += "BT /F1 " + number(text.size) + " Tf " + number(text.baseline.x()) + ' ' +
                   number(text.baseline.y()) + " Td " + pdfString(winAnsiText(text.text)) + " Tj ET\n";
    }
    return content;
}

Object pageObject(QPDF& pdf, const PdfPage& page, const std::vector<Object>& images, const Object& font)
{
    Object xobjects = Object::newDictionary();
    for (const PdfDraw& draw : page.draws)
        xobjects.replaceKey("/Im" + std::to_string(draw.picture), images.at(static_cast<size_t>(draw.picture)));
    Object resources = Object::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    if (!page.texts.empty()) {
        Object fonts = Object::newDictionary();
        fonts.replaceKey("/F1", font);
        resources.replaceKey("/Font", fonts);
    }
    Object box = Object::newArray();
    for (const double v : {0.0, 0.0, page.size.width(), page.size.height()})
        box.appendItem(Object::newReal(number(v)));
    Object dict = Object::newDictionary();
    dict.replaceKey("/Type", Object::newName("/Page"));
    dict.replaceKey("/MediaBox", box);
    dict.replaceKey("/Resources", resources);
    dict.replaceKey("/Contents", Object::newStream(&pdf, contentOf(page)));
    return pdf.makeIndirectObject(dict);
}

std::string pdfDate(const QDateTime& when)
{
    const int offset = when.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2'%3'")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    return "D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + zone.toStdString();
}

void buildDocument(QPDF& pdf, const PdfDocument& document)
{
    pdf.emptyPDF();
    std::vector<Object> images;
    for (const PdfPicture& picture : document.pictures)
        images.push_back(pdf.makeIndirectObject(imageObject(pdf, picture)));
    Object font = pdf.makeIndirectObject(
        Object::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    QPDFPageDocumentHelper pages(pdf);
    for (const PdfPage& page : document.pages)
        pages.addPage(QPDFPageObjectHelper(pageObject(pdf, page, images, font)), false);
    Object info = Object::newDictionary();
    info.replaceKey("/Title", Object::newUnicodeString(document.title.toStdString()));
    info.replaceKey("/Producer", Object::newString("Quillmere"));
    info.replaceKey("/CreationDate", Object::newString(pdfDate(QDateTime::currentDateTime())));
    pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
}

// A new file in the target's folder, with the permissions a new target would get.
std::pair<QByteArray, int> temporaryBeside(const QByteArray& target)
{
    const int slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    QByteArray name = folder + "/.quillmere-XXXXXX.part";
    const int fd = mkstemps(name.data(), 5);
    if (fd < 0)
        throw PdfError(std::string("Cannot write in the folder of the PDF: ") + std::strerror(errno));
    struct stat existing;
    const mode_t mode = ::stat(target.constData(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    fchmod(fd, mode);
    return {name, fd};
}

} // namespace

void writePdf(const PdfDocument& document, const QByteArray& target, const PdfProgress& progress)
{
    if (document.pages.empty())
        throw PdfError("Nothing to write");
    const auto [temporary, fd] = temporaryBeside(target);
    std::FILE* out = fdopen(fd, "wb");
    if (!out) {
        ::close(fd);
        ::unlink(temporary.constData());
        throw PdfError("Cannot write the PDF");
    }
    try {
        QPDF pdf;
        buildDocument(pdf, document);
        QPDFWriter writer(pdf);
        writer.setOutputFile(target.constData(), out, false);
        writer.registerProgressReporter(
            std::make_shared<PageProgress>(progress, static_cast<int>(document.pages.size())));
        writer.write();
        if (std::fflush(out) != 0 || fsync(fileno(out)) != 0)
            throw PdfError(std::string("Cannot write the PDF: ") + std::strerror(errno));
    } catch (...) {
        std::fclose(out);
        ::unlink(temporary.constData());
        try {
            throw;
        } catch (const PdfError&) {
            throw;
        } catch (const std::exception& error) {
            throw PdfError(error.what());
        }
    }
    const bool closed = std::fclose(out) == 0;
    if (!closed || std::rename(temporary.constData(), target.constData()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.constData());
        throw PdfError("Cannot write the PDF: " + reason);
    }
    if (progress)
        progress(static_cast<int>(document.pages.size()), static_cast<int>(document.pages.size()));
}

} // namespace qm
