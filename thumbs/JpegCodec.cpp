/*
 * Wraps libjpeg to load a JPEG, decode it at a reduced scale into a Bitmap24 and compress bitmaps,
 * all in memory. Loading keeps the file's bytes, and readHeader runs the decoder on the header
 * alone for size, progressive mode and EXIF orientation. decode runs the decoder again over the
 * kept bytes at the current scale. compress encodes with the progressive flag of the last load.
 * Both libjpeg passes turn errors into text through setjmp and longjmp, and the public methods
 * throw that text as JpegError.
 */
#include "thumbs/JpegCodec.h"

#include "thumbs/ExifOrientation.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <new>

namespace qm {

namespace {

// libjpeg's error manager: errors jump back to the setjmp point with their text; warnings are
// dropped (a truncated file is not an error).
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr cinfo)
{
    // The cast holds because pub is the first member and cinfo->err points at it.
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    // Does not return: control resumes at the setjmp of the running pass with err.message filled.
    std::longjmp(err->jump, 1);
}

void silentOutput(j_common_ptr) {}

void installErrorManager(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = silentOutput;
    err.message[0] = '\0';
}

struct HeaderInfo {
    int width = 0;
    int height = 0;
    bool progressive = false;
    int orientation = 1;
};

// One row of CMYK samples to blue, green, red. Adobe files store the inks inverted.
void cmykRowToBgr(const JSAMPLE* in, std::uint8_t* out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        unsigned c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Each output is (255 − ink) × (255 − black) / 255 on inverted samples: no yellow and
        // stored black 128 give blue 255 × 128 / 255 = 128.
        out[0] = static_cast<std::uint8_t>(y * k / 255);
        out[1] = static_cast<std::uint8_t>(m * k / 255);
        out[2] = static_cast<std::uint8_t>(c * k / 255);
    }
}

// Reads the header of data into info and, when target is given, decodes the picture at 1/scale
// into it. Returns false with the decoder's text on error. target is sized before any row is
// written; nothing with a destructor is made between setjmp and longjmp.
bool runDecoder(const QByteArray& data, HeaderInfo& info, int scale, Bitmap24* target, char* message)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    // Set before jpeg_create_decompress, which already reports through the error manager.
    cinfo.err = jpeg_std_error(&err.pub);
    installErrorManager(err);
    if (setjmp(err.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Caps libjpeg's own buffers at the same limit that the bitmap check below uses.
    cinfo.mem->max_memory_to_use = JpegCodec::DecodeMemoryLimit;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    if (!target)
        jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    info.width = static_cast<int>(cinfo.image_width);
    info.height = static_cast<int>(cinfo.image_height);
    info.progressive = cinfo.progressive_mode != 0;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        const int o = exifOrientation(m->data, m->data_length);
        if (o != 0) {
            info.orientation = o;
            break;
        }
    }
    if (!target) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    cinfo.scale_num = 1;
    // libjpeg rounds the scaled size up: 1001 pixels at 1/8 give 126, the same as scaledWidth.
    cinfo.scale_denom = static_cast<unsigned>(scale);
    cinfo.dct_method = JDCT_IFAST;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // Grey and colour pictures come out as BGR straight into the bitmap's rows. CMYK and YCCK come
    // out as raw inks and are converted row by row.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&cinfo);
    // Computed in double so the product cannot overflow. For example, 20000 × 10000 at scale 1
    // needs 600 MB, above the 512 MB limit, and is refused before anything is allocated.
    const double bytes = 3.0 * cinfo.output_width * cinfo.output_height;
    if (bytes > static_cast<double>(JpegCodec::DecodeMemoryLimit)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "Picture too large to decode (%u x %u)", cinfo.output_width,
                      cinfo.output_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // An allocation failure becomes a false return after the decoder is destroyed, like any other
    // error.
    try {
        target->setSize(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    } catch (const std::bad_alloc&) {
        std::snprintf(message, JMSG_LENGTH_MAX, "Not enough memory for the picture");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    // The row buffer comes from libjpeg's image pool, so destroying the decoder frees it.
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                           cinfo.output_width * 4, 1)
                              : nullptr;
    const bool inverted = cinfo.saw_Adobe_marker != 0;
    while (cinfo.output_scanline < cinfo.output_height) {
        // jpeg_read_scanlines advances output_scanline, so each pass fills the next bitmap row.
        std::uint8_t* row = target->scanLine(static_cast<int>(cinfo.output_scanline));
        if (cmyk) {
            jpeg_read_scanlines(&cinfo, cmykRow, 1);
            cmykRowToBgr(cmykRow[0], row, static_cast<int>(cinfo.output_width), inverted);
        } else {
            JSAMPROW rows[1] = {row};
            jpeg_read_scanlines(&cinfo, rows, 1);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// On success, out holds a buffer that jpeg_mem_dest allocated and size holds its length. The
// caller frees it in every case.
bool compressJpeg(const Bitmap24& picture, bool progressive, unsigned char** out, unsigned long* size, char* message)
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    installErrorManager(err);
    if (setjmp(err.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    // TRUE forces baseline-compatible quantisation tables.
    jpeg_set_quality(&cinfo, 80, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is not const; the rows are only read.
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(picture.scanLine(static_cast<int>(cinfo.next_scanline)))};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

void JpegCodec::loadFromFile(const QByteArray& path)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        throw JpegError("Cannot open file");
    // Looked at before the whole file is read: a huge file that is no JPEG, or a JPEG larger than
    // any decode may take, fails at once instead of filling memory.
    if (!file.peek(2).startsWith("\xFF\xD8"))
        throw JpegError("Not a JPEG file");
    // The size check comes after the signature check, so a large file that is not a JPEG gets "Not
    // a JPEG file" instead.
    if (file.size() > MaxFileSize)
        throw JpegError("File too large");
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw JpegError("Cannot read file");
    loadFromMemory(data);
}

void JpegCodec::loadFromMemory(const QByteArray& data)
{
    m_data = data;
    readHeader();
}

void JpegCodec::readHeader()
{
    HeaderInfo info;
    char message[JMSG_LENGTH_MAX];
    if (!runDecoder(m_data, info, 1, nullptr, message)) {
        // A failed header leaves no data, so a later decode throws "No picture loaded".
        m_data.clear();
        m_width = m_height = 0;
        throw JpegError(message);
    }
    m_width = info.width;
    m_height = info.height;
    m_progressive = info.progressive;
    m_orientation = info.orientation;
}

// Rounds up: 1001 at scale 8 gives (1001 + 7) / 8 = 126, matching libjpeg's output width.
int JpegCodec::scaledWidth() const { return (m_width + m_scale - 1) / m_scale; }

int JpegCodec::scaledHeight() const { return (m_height + m_scale - 1) / m_scale; }

void JpegCodec::decode(Bitmap24& target) const
{
    if (m_data.isEmpty())
        throw JpegError("No picture loaded");
    HeaderInfo info;
    char message[JMSG_LENGTH_MAX];
    if (!runDecoder(m_data, info, m_scale, &target, message))
        throw JpegError(message);
}

QByteArray JpegCodec::compress(const Bitmap24& picture) const
{
    if (picture.isEmpty())
        throw JpegError("Empty picture");
    // A null buffer with size 0 makes jpeg_mem_dest allocate the output itself.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX];
    const bool ok = compressJpeg(picture, m_progressive, &out, &size, message);
    QByteArray result;
    if (ok)
        result = QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    // Freed before any throw, because the buffer may have been allocated before the error; free of
    // null does nothing.
    std::free(out);
    if (!ok)
        throw JpegError(message);
    return result;
}

} // namespace qm
