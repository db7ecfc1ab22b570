#include "pdf/PdfWriter.h"

#include "jpeg/JpegCodec.h"
#include "pdf/AtomicFile.h"
#include "pdf/EmbeddedFonts.h"
#include "pdf/IccProfile.h"
#include "pdf/JpegForPdf.h"
#include "pdf/PagesWithout.h"
#include "pdf/PdfSyntax.h"
#include "pdf/ReducedCopy.h"
#include "platform/PathQueries.h"
#include "platform/RegularFile.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <map>

namespace qm {

namespace {

// The progress is told, and the stop request looked at, after each piece of this size of a
// picture's data.
constexpr qint64 CopyChunk = 8 << 20;
// What a page adds beside its pictures' data, for the progress total.
constexpr qint64 PageOverhead = 1024;

// The bytes on their way to the sink: small pieces through a buffer, picture data as it is read
// and checked, the offset of every object, and the progress after every piece of picture data.
class PdfOutput {
public:
    PdfOutput(PdfSink& sink, const PdfProgress& progress, qint64 total)
        : m_sink(sink), m_progress(progress), m_total(total)
    {
    }

    void write(const std::string& text)
    {
        m_buffer += text;
        if (m_buffer.size() >= 64 * 1024)
            flush();
    }
    void flush()
    {
        m_sink.write(m_buffer.data(), m_buffer.size());
        m_written += static_cast<qint64>(m_buffer.size());
        m_buffer.clear();
    }
    // Bytes as they are, straight to the sink: a colour profile or a small copy is never copied
    // again on its way.
    void writeBytes(const QByteArray& bytes)
    {
        flush();
        m_sink.write(bytes.constData(), static_cast<size_t>(bytes.size()));
        m_written += bytes.size();
    }
    // The picture's data, each block checked and then written (see passJpegData); the damage found
    // before its end-of-image marker, "" when whole. Throws FileReadError.
    QString passPicture(const RegularFile& file, const JpegHeader& header)
    {
        flush();
        qint64 sinceReport = 0;
        const QString damage = passJpegData(file, header, [&](const char* data, qint64 size) {
            m_sink.write(data, static_cast<size_t>(size));
            m_written += size;
            sinceReport += size;
            if (sinceReport >= CopyChunk) {
                sinceReport = 0;
                report();
            }
        });
        report();
        return damage;
    }
    // Throws PdfCancelled when the progress says stop.
    void report() const
    {
        if (m_progress && !m_progress(offset(), std::max(m_total, offset())))
            throw PdfCancelled();
    }
    qint64 offset() const { return m_written + static_cast<qint64>(m_buffer.size()); }

    void beginObject(int number)
    {
        if (static_cast<size_t>(number) > m_offsets.size())
            m_offsets.resize(static_cast<size_t>(number));
        m_offsets[static_cast<size_t>(number) - 1] = offset();
        write(std::to_string(number) + " 0 obj\n");
    }
    // Offsets of objects 1, 2, ...
    const std::vector<qint64>& offsets() const { return m_offsets; }

private:
    PdfSink& m_sink;
    const PdfProgress& m_progress;
    qint64 m_total;
    std::string m_buffer;
    qint64 m_written = 0;
    std::vector<qint64> m_offsets;
};

std::string matrixOperator(const Affine& m)
{
    return pdfNumber(m.m11()) + ' ' + pdfNumber(m.m12()) + ' ' + pdfNumber(m.m21()) + ' ' + pdfNumber(m.m22()) + ' ' +
           pdfNumber(m.dx()) + ' ' + pdfNumber(m.dy()) + " cm\n";
}

std::string contentOf(const PdfPage& page, const std::map<int, int>& images, const EmbeddedFonts& fonts)
{
    std::string content;
    if (!page.drawing.isIdentity())
        content += "q\n" + matrixOperator(page.drawing);
    for (const PdfDraw& draw : page.draws) {
        if (images.at(draw.picture) == 0)
            continue; // left out
        content += "q\n";
        if (draw.clip) {
            const QRectF& c = *draw.clip;
            content += pdfNumber(c.left()) + ' ' + pdfNumber(c.top()) + ' ' + pdfNumber(c.width()) + ' ' +
                       pdfNumber(c.height()) + " re W n\n";
        }
        content += matrixOperator(draw.matrix) + "/Im" + std::to_string(draw.picture) + " Do\nQ\n";
    }
    for (const PdfText& text : page.texts)
        content += fonts.show(text);
    if (!page.guides.empty()) {
        content += "q " + pdfNumber(page.guideWidth) + " w 0 G\n";
        for (const QLineF& line : page.guides)
            content += pdfNumber(line.x1()) + ' ' + pdfNumber(line.y1()) + " m " + pdfNumber(line.x2()) + ' ' +
                       pdfNumber(line.y2()) + " l S\n";
        content += "Q\n";
    }
    if (!page.drawing.isIdentity())
        content += "Q\n";
    return content;
}

const char* deviceSpace(int components)
{
    return components == 1 ? "/DeviceGray" : components == 4 ? "/DeviceCMYK" : "/DeviceRGB";
}

// Object numbers: 1 catalogue, 2 page tree, 3 information, then each font's dictionary; then, as
// the pages need them, each picture with its colour profile, and each page with its content; the
// fonts' programs and maps at the end, once every page is written.
class DocumentWriter {
public:
    DocumentWriter(PdfOutput& out, const PdfDocument& document, const std::atomic<bool>* stop)
        : m_out(out), m_document(document), m_fonts(document), m_stop(stop)
    {
        m_fonts.numberFonts([this] { return next(); });
    }

    void writeHeader() { m_out.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"); }

    // Every picture the pages draw, before any page: a picture that cannot go in is known before
    // the pages are made.
    void writePictures()
    {
        for (const PdfPage& page : m_document.pages)
            for (const PdfDraw& draw : page.draws)
                imageObject(draw.picture);
    }

    // The pages of the pictures that went in (see pagesWithout). Throws PdfNothingLeft when none
    // went in.
    std::vector<PdfPage> pagesToWrite() const
    {
        std::vector<PdfPage> pages = pagesWithout(m_document, m_leftOut);
        if (pages.empty())
            throw PdfNothingLeft(m_leftOut);
        return pages;
    }

    void writePage(const PdfPage& page)
    {
        std::string xobjects;
        for (const PdfDraw& draw : page.draws) {
            const int image = m_images.at(draw.picture);
            const std::string name = "/Im" + std::to_string(draw.picture);
            if (image != 0 && xobjects.find(name + ' ') == std::string::npos)
                xobjects += name + ' ' + std::to_string(image) + " 0 R ";
        }
        const std::string content = contentOf(page, m_images, m_fonts);
        const int contentObject = next();
        m_out.beginObject(contentObject);
        m_out.write("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                    "\nendstream\nendobj\n");
        const int pageObject = next();
        m_out.beginObject(pageObject);
        // The trim box is the paper itself: what is printed is meant at that size.
        const std::string box = "[0 0 " + pdfNumber(page.size.width()) + ' ' + pdfNumber(page.size.height()) + ']';
        m_out.write("<< /Type /Page /Parent 2 0 R /MediaBox " + box + " /TrimBox " + box +
                    " /Resources << /XObject << " + xobjects + ">>" +
                    (page.texts.empty() ? "" : " /Font << " + m_fonts.resourcesOf(page) + ">>") + " >> /Contents " +
                    std::to_string(contentObject) + " 0 R >>\nendobj\n");
        m_pages.push_back(pageObject);
        m_out.report();
    }

    void writeTrailer()
    {
        for (const auto& [number, object] : m_fonts.objects([this] { return next(); })) {
            m_out.beginObject(number);
            m_out.write(object + "endobj\n");
        }
        const QDateTime now = QDateTime::currentDateTime();
        // A file identifier from what makes this file unlike others.
        const QByteArray id =
            QCryptographicHash::hash(now.toString(Qt::ISODateWithMs).toUtf8() + m_document.title.toUtf8() +
                                         QByteArray::number(QRandomGenerator::system()->generate64()),
                                     QCryptographicHash::Md5)
                .toHex()
                .toUpper();
        // Room for the four objects below, whose size depends on the title.
        const qint64 closing = 4096 + 4 * static_cast<qint64>(m_document.title.size());
        const bool table = m_out.offset() + closing <= MaxTableOffset;
        m_out.beginObject(1);
        // Prints are meant at their true size: viewers are asked not to scale them to the printer's
        // page (a PDF 1.6 preference, which the catalogue announces; older readers pass it over).
        m_out.write("<< /Type /Catalog /Pages 2 0 R /Version /1.6 /ViewerPreferences << /PrintScaling /None >> "
                    ">>\nendobj\n");
        std::string kids;
        for (const int page : m_pages)
            kids += std::to_string(page) + " 0 R ";
        m_out.beginObject(2);
        m_out.write("<< /Type /Pages /Count " + std::to_string(m_pages.size()) + " /Kids [" + kids + "] >>\nendobj\n");
        m_out.beginObject(3);
        m_out.write("<< /Title " + pdfTextString(m_document.title) + " /Producer (Quillmere) /CreationDate (" +
                    pdfDate(now) + ") >>\nendobj\n");
        const std::string trailer =
            "/Root 1 0 R /Info 3 0 R /ID [<" + id.toStdString() + "> <" + id.toStdString() + ">]";
        const qint64 start = m_out.offset();
        if (table) {
            m_out.write(crossReferenceTable(m_out.offsets()) + "trailer\n<< /Size " +
                        std::to_string(m_out.offsets().size() + 1) + ' ' + trailer + " >>\n");
        } else {
            const int self = next();
            m_out.beginObject(self);
            const std::string data = crossReferenceStreamData(m_out.offsets());
            m_out.write("<< /Type /XRef /Size " + std::to_string(self + 1) + " /W [1 8 2] " + trailer + " /Length " +
                        std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n");
        }
        m_out.write("startxref\n" + std::to_string(start) + "\n%%EOF\n");
        m_out.flush();
    }

    const std::vector<PdfLeftOut>& leftOut() const { return m_leftOut; }

private:
    int next() { return m_next++; }

    // The picture's image object, written the first time it is asked for; 0 when it is left out.
    int imageObject(int picture)
    {
        const auto found = m_images.find(picture);
        if (found != m_images.end())
            return found->second;
        const PdfPicture& p = m_document.pictures.at(static_cast<size_t>(picture));
        m_images[picture] = 0;
        try {
            // Inspected again on the file now open: the bytes copied below are the bytes checked.
            const RegularFile file(p.path);
            // A file as it was when planned, found whole then, needs only its header read again: its
            // data is checked as it is copied.
            const bool unchanged = p.dataLength > 0 && file.stamp() == p.stamp;
            JpegForPdf now = inspectOpenedJpegForPdf(file, unchanged ? JpegCheck::Header : JpegCheck::Whole);
            if (unchanged)
                now.dataLength = p.dataLength;
            if (!now.header)
                return leaveOut(picture, now.refusal);
            if (!samePicture(*now.header, p.reducedFrom ? *p.reducedFrom : p.header))
                return leaveOut(picture, QStringLiteral("changed since it was chosen"));
            return p.reducedFrom ? writeReducedCopy(picture, file, *now.header, now.dataLength)
                                 : writePicture(picture, file, *now.header);
        } catch (const FileReadError& error) {
            if (error.kind() == FileReadError::Kind::CannotOpen || error.kind() == FileReadError::Kind::NotRegular)
                return leaveOut(picture, QStringLiteral("cannot be opened any more"));
            throw PdfError(std::string(error.what()) + ": " + p.path.toStdString());
        }
    }

    // The colour space of a picture with that many components: the file's colour profile, written
    // as an object of its own, when it carries one that fits.
    std::string colourSpace(const RegularFile& file, const JpegHeader& header, int components)
    {
        const std::string device = deviceSpace(components);
        const QByteArray profile = iccProfileFor(file, header);
        if (profile.isEmpty())
            return device;
        const int iccObject = next();
        m_out.beginObject(iccObject);
        m_out.write("<< /N " + std::to_string(components) + " /Alternate " + device + " /Length " +
                    std::to_string(profile.size()) + " >>\nstream\n");
        m_out.writeBytes(profile);
        m_out.write("\nendstream\nendobj\n");
        return "[/ICCBased " + std::to_string(iccObject) + " 0 R]";
    }

    // The picture's file as an image object, its bytes as they are; 0 when its data turned out
    // damaged while it was copied.
    int writePicture(int picture, const RegularFile& file, const JpegHeader& h)
    {
        const std::string space = colourSpace(file, h, h.components);
        const int image = next();
        const int length = next();
        m_out.beginObject(image);
        // Photoshop and libjpeg store CMYK and YCCK with the inks inverted and say so in an Adobe
        // marker.
        const bool inverted = h.components == 4 && h.adobeMarker;
        // Without an Adobe marker a reader takes three components for YCbCr; components named R, G
        // and B are stored as they are.
        const bool storedRgb = h.components == 3 && !h.adobeMarker && h.colourSpace == JpegColourSpace::RGB;
        // The length follows the data, which is checked as it is copied: its end-of-image marker is
        // found on the way.
        m_out.write("<< /Type /XObject /Subtype /Image /Width " + std::to_string(h.width) + " /Height " +
                    std::to_string(h.height) + " /ColorSpace " + space + " /BitsPerComponent 8" +
                    (inverted ? " /Decode [1 0 1 0 1 0 1 0]" : "") + " /Filter /DCTDecode" +
                    (storedRgb ? " /DecodeParms << /ColorTransform 0 >>" : "") + " /Length " + std::to_string(length) +
                    " 0 R >>\nstream\n");
        const qint64 start = m_out.offset();
        QString damage;
        try {
            damage = m_out.passPicture(file, h);
        } catch (const FileReadError&) {
            damage = QStringLiteral("cannot be read any more");
        }
        const qint64 written = m_out.offset() - start;
        m_out.write("\nendstream\nendobj\n");
        m_out.beginObject(length);
        m_out.write(std::to_string(written) + "\nendobj\n");
        // Data that turned out damaged (or changed) while it was copied cannot be taken back from a
        // printer's stream: its object stays, and no page draws it.
        if (!damage.isEmpty())
            return leaveOut(picture, damage);
        m_images[picture] = image;
        return image;
    }

    // The picture's smaller copy, made from the file now open, as an image object.
    int writeReducedCopy(int picture, const RegularFile& file, const JpegHeader& source, qint64 dataLength)
    {
        const PdfPicture& p = m_document.pictures.at(static_cast<size_t>(picture));
        QByteArray copy;
        try {
            copy = reducedJpegCopy(file, dataLength, QSize(p.header.width, p.header.height), m_stop);
        } catch (const JpegStopped&) {
            throw PdfCancelled();
        } catch (const JpegTooLarge& error) {
            return leaveOut(picture, QString::fromUtf8(error.what()));
        } catch (const JpegError& error) {
            return leaveOut(picture, QStringLiteral("cannot be decoded: %1").arg(QString::fromUtf8(error.what())));
        }
        // The copy's colours are the file's numbers: an RGB file's profile still describes them.
        const std::string space = source.components == 3 ? colourSpace(file, source, 3) : deviceSpace(3);
        const int image = next();
        m_out.beginObject(image);
        m_out.write("<< /Type /XObject /Subtype /Image /Width " + std::to_string(p.header.width) + " /Height " +
                    std::to_string(p.header.height) + " /ColorSpace " + space +
                    " /BitsPerComponent 8 /Filter /DCTDecode /Length " + std::to_string(copy.size()) + " >>\nstream\n");
        m_out.writeBytes(copy);
        m_out.write("\nendstream\nendobj\n");
        m_out.report();
        m_images[picture] = image;
        return image;
    }

    int leaveOut(int picture, const QString& reason)
    {
        m_leftOut.push_back(PdfLeftOut{picture, reason});
        return 0;
    }

    PdfOutput& m_out;
    const PdfDocument& m_document;
    EmbeddedFonts m_fonts;
    const std::atomic<bool>* m_stop;
    int m_next = 4;
    std::map<int, int> m_images;
    std::vector<int> m_pages;
    std::vector<PdfLeftOut> m_leftOut;
};

} // namespace

qint64 estimatedPdfBytes(const PdfDocument& document)
{
    qint64 total = PageOverhead * static_cast<qint64>(document.pages.size() + 1);
    for (const PdfPicture& picture : document.pictures) {
        if (picture.reducedFrom) {
            total += static_cast<qint64>(ReducedCopyBytesPerPixel * picture.header.width * picture.header.height);
            continue;
        }
        // What goes in: the data up to its end-of-image marker, and the colour profile it carries.
        total += picture.dataLength > 0 ? picture.dataLength : picture.fileSize;
        total += picture.header.iccBytes;
    }
    return total;
}

std::vector<PdfLeftOut> writePdf(const PdfDocument& document, PdfSink& sink, const PdfProgress& progress,
                                 const std::atomic<bool>* stop)
{
    if (document.pages.empty())
        throw PdfError("Nothing to write");
    PdfOutput out(sink, progress, estimatedPdfBytes(document));
    DocumentWriter writer(out, document, stop);
    writer.writeHeader();
    out.report();
    writer.writePictures();
    for (const PdfPage& page : writer.pagesToWrite())
        writer.writePage(page);
    writer.writeTrailer();
    out.report();
    return writer.leftOut();
}

std::vector<PdfLeftOut> writePdf(const PdfDocument& document, const QByteArray& target, const PdfProgress& progress,
                                 const std::atomic<bool>* stop)
{
    if (document.pages.empty())
        throw PdfError("Nothing to write");
    for (const PdfPicture& picture : document.pictures)
        if (sameFile(picture.path, target))
            throw PdfError("The PDF would replace one of its pictures: " + picture.path.toStdString());
    AtomicFile file(target);
    std::vector<PdfLeftOut> leftOut = writePdf(document, file, progress, stop);
    file.commit(stop);
    return leftOut;
}

} // namespace qm
