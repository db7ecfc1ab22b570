#include "pdf/PdfWriter.h"

#include "pdf/StandardFont.h"
#include "platform/RegularFile.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qm {

namespace {

// The file being written: small pieces through a buffer, picture data straight from its file, and
// the offset of every object for the cross-reference table.
class PdfOutput {
public:
    explicit PdfOutput(int fd) : m_fd(fd) {}

    void write(const std::string& text)
    {
        m_buffer += text;
        if (m_buffer.size() >= 64 * 1024)
            flush();
    }
    void flush()
    {
        for (size_t done = 0; done < m_buffer.size();) {
            const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw PdfError(std::string("Cannot write the PDF: ") + std::strerror(errno));
            done += static_cast<size_t>(n);
        }
        m_written += static_cast<qint64>(m_buffer.size());
        m_buffer.clear();
    }
    void copyFrom(const RegularFile& file, qint64 count)
    {
        flush();
        try {
            file.copyTo(m_fd, count);
        } catch (const std::system_error& error) {
            throw PdfError(std::string("Cannot write the PDF: ") + error.what());
        }
        m_written += count;
    }
    qint64 offset() const { return m_written + static_cast<qint64>(m_buffer.size()); }

    // Objects are numbered from 1 in the order they are started.
    int beginObject(int number)
    {
        m_offsets[number] = offset();
        write(std::to_string(number) + " 0 obj\n");
        return number;
    }
    const std::map<int, qint64>& offsets() const { return m_offsets; }

private:
    int m_fd;
    std::string m_buffer;
    qint64 m_written = 0;
    std::map<int, qint64> m_offsets;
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

// Any text, as UTF-16 with its byte-order mark, in hexadecimal.
std::string pdfTextString(const QString& text)
{
    std::string out = "<FEFF";
    for (const QChar c : text) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "%04X", c.unicode());
        out += hex;
    }
    return out + ">";
}

std::string pdfDate(const QDateTime& when)
{
    const int offset = when.offsetFromUtc() / 60;
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d'%02d'", offset < 0 ? '-' : '+', std::abs(offset) / 60,
                  std::abs(offset) % 60);
    return "D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + zone;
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

const char* deviceSpace(int components)
{
    return components == 1 ? "/DeviceGray" : components == 4 ? "/DeviceCMYK" : "/DeviceRGB";
}

// Object numbers: 1 catalogue, 2 page tree, 3 information, 4 font; then, as the pages need them,
// each picture with its colour profile, and each page with its content.
class DocumentWriter {
public:
    DocumentWriter(PdfOutput& out, const PdfDocument& document) : m_out(out), m_document(document) {}

    void writeHeader() { m_out.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"); }

    void writePage(size_t index)
    {
        const PdfPage& page = m_document.pages[index];
        std::string xobjects;
        for (const PdfDraw& draw : page.draws) {
            const int image = imageObject(draw.picture);
            const std::string name = "/Im" + std::to_string(draw.picture);
            if (xobjects.find(name + ' ') == std::string::npos)
                xobjects += name + ' ' + std::to_string(image) + " 0 R ";
        }
        const std::string content = contentOf(page);
        const int contentObject = m_out.beginObject(next());
        m_out.write("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                    "\nendstream\nendobj\n");
        const int pageObject = m_out.beginObject(next());
        m_out.write("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.size.width()) + ' ' +
                    number(page.size.height()) + "] /Resources << /XObject << " + xobjects + ">>" +
                    (page.texts.empty() ? "" : " /Font << /F1 4 0 R >>") + " >> /Contents " +
                    std::to_string(contentObject) + " 0 R >>\nendobj\n");
        m_pages.push_back(pageObject);
    }

    void writeTrailer(const QByteArray& target)
    {
        m_out.beginObject(1);
        m_out.write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
        std::string kids;
        for (const int page : m_pages)
            kids += std::to_string(page) + " 0 R ";
        m_out.beginObject(2);
        m_out.write("<< /Type /Pages /Count " + std::to_string(m_pages.size()) + " /Kids [" + kids + "] >>\nendobj\n");
        const QDateTime now = QDateTime::currentDateTime();
        m_out.beginObject(3);
        m_out.write("<< /Title " + pdfTextString(m_document.title) + " /Producer (Quillmere) /CreationDate (" +
                    pdfDate(now) + ") >>\nendobj\n");
        m_out.beginObject(4);
        m_out.write("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>\nendobj\n");
        const qint64 xref = m_out.offset();
        const int size = m_next;
        m_out.write("xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n");
        for (int n = 1; n < size; ++n) {
            char entry[24];
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_out.offsets().at(n)));
            m_out.write(entry);
        }
        // A file identifier from what makes this file unlike others.
        const QByteArray id =
            QCryptographicHash::hash(target + now.toString(Qt::ISODateWithMs).toUtf8() + m_document.title.toUtf8(),
                                     QCryptographicHash::Md5)
                .toHex()
                .toUpper();
        m_out.write("trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R /Info 3 0 R /ID [<" + id.toStdString() +
                    "> <" + id.toStdString() + ">] >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
        m_out.flush();
    }

private:
    int next() { return m_next++; }

    // The picture's image object, written the first time a page draws it.
    int imageObject(int picture)
    {
        const auto found = m_images.find(picture);
        if (found != m_images.end())
            return found->second;
        const PdfPicture& p = m_document.pictures.at(static_cast<size_t>(picture));
        const JpegHeader& h = p.header;
        try {
            const RegularFile file(p.path);
            std::string space = deviceSpace(h.components);
            const QByteArray profile = readIccProfile(file, h);
            if (!profile.isEmpty()) {
                const int iccObject = m_out.beginObject(next());
                m_out.write("<< /N " + std::to_string(h.components) + " /Alternate " + space + " /Length " +
                            std::to_string(profile.size()) + " >>\nstream\n" + profile.toStdString() +
                            "\nendstream\nendobj\n");
                space = "[/ICCBased " + std::to_string(iccObject) + " 0 R]";
            }
            const int image = m_out.beginObject(next());
            // Photoshop and libjpeg store CMYK and YCCK with the inks inverted and say so in an
            // Adobe marker.
            const bool inverted = h.components == 4 && h.adobeMarker;
            m_out.write("<< /Type /XObject /Subtype /Image /Width " + std::to_string(h.width) + " /Height " +
                        std::to_string(h.height) + " /ColorSpace " + space + " /BitsPerComponent 8" +
                        (inverted ? " /Decode [1 0 1 0 1 0 1 0]" : "") + " /Filter /DCTDecode /Length " +
                        std::to_string(file.size()) + " >>\nstream\n");
            m_out.copyFrom(file, file.size());
            m_out.write("\nendstream\nendobj\n");
            m_images[picture] = image;
            return image;
        } catch (const FileReadError& error) {
            throw PdfError(std::string(error.what()) + ": " + p.path.toStdString());
        }
    }

    PdfOutput& m_out;
    const PdfDocument& m_document;
    int m_next = 5;
    std::map<int, int> m_images;
    std::vector<int> m_pages;
};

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
    const int pages = static_cast<int>(document.pages.size());
    try {
        PdfOutput out(fd);
        DocumentWriter writer(out, document);
        writer.writeHeader();
        for (int page = 0; page < pages; ++page) {
            if (progress && !progress(page, pages))
                throw PdfCancelled();
            writer.writePage(static_cast<size_t>(page));
        }
        writer.writeTrailer(target);
        if (fsync(fd) != 0)
            throw PdfError(std::string("Cannot write the PDF: ") + std::strerror(errno));
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.constData());
        throw;
    }
    if (::close(fd) != 0 || std::rename(temporary.constData(), target.constData()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.constData());
        throw PdfError("Cannot write the PDF: " + reason);
    }
    if (progress)
        progress(pages, pages);
}

} // namespace qm
