/*
 * Compresses a 24-bit bitmap into a JPEG held in a byte vector that grows up to a size limit.
 * compress sets up the vector, a destination whose callbacks start, grow and trim it, and the
 * error manager, then runs the encoder; an error jumps back into runEncoder, and compress destroys
 * the libjpeg structure before it throws the message or copies the bytes out.
 */
#include "jpeg/JpegCodec.h"

#include "jpeg/JpegErrorManager.h"

#include <algorithm>
#include <new>
#include <vector>

#include <jerror.h>

namespace qm {

namespace {

// A compression destination whose buffer the codec owns: whatever happens inside libjpeg, the
// buffer is freed once, by its owner.
struct VectorDestination {
    // First member, so libjpeg's dest pointer can be cast back to the whole structure.
    jpeg_destination_mgr pub;
    std::vector<unsigned char>* out;
    size_t limit;
};

void initDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
    dest->pub.next_output_byte = dest->out->data();
    dest->pub.free_in_buffer = dest->out->size();
}

boolean growDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
    const size_t used = dest->out->size();
    // libjpeg asks for room as soon as the buffer is full, so a result of exactly the limit needs
    // one byte more than it.
    bool grown = used <= dest->limit;
    if (grown) {
        try {
            // With a limit of 100 and a full 100-byte buffer, it grows to 101; if that fills too,
            // used is 101, above the limit, and the encode fails.
            dest->out->resize(std::min(used * 2, dest->limit + 1));
        } catch (const std::bad_alloc&) {
            grown = false;
        }
    }
    if (!grown)
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    // Resizing may move the buffer, so both pointers are taken afresh after the bytes already
    // written.
    dest->pub.next_output_byte = dest->out->data() + used;
    dest->pub.free_in_buffer = dest->out->size() - used;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
    // Drops the unwritten tail so the vector's size is the result's length.
    dest->out->resize(dest->out->size() - dest->pub.free_in_buffer);
}

bool runEncoder(jpeg_compress_struct& cinfo, ErrorManager& err, VectorDestination& dest, const Bitmap24& picture,
                int quality, bool progressive)
{
    if (setjmp(err.jump))
        return false;
    jpeg_create_compress(&cinfo);
    cinfo.dest = &dest.pub;
    cinfo.image_width = static_cast<JDIMENSION>(picture.width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.height());
    cinfo.input_components = 3;
    // Rows are read as blue, green, red, the order the decoder writes them in.
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    // TRUE keeps the quantization values within baseline range.
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(picture.scanLine(static_cast<int>(cinfo.next_scanline)))};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

QByteArray JpegCodec::compress(const Bitmap24& picture) const
{
    if (picture.isEmpty())
        throw JpegError("Empty picture");
    std::vector<unsigned char> out(std::min<size_t>(16 * 1024, static_cast<size_t>(m_compressLimit)));
    VectorDestination dest{};
    dest.pub.init_destination = initDestination;
    dest.pub.empty_output_buffer = growDestination;
    dest.pub.term_destination = termDestination;
    dest.out = &out;
    dest.limit = static_cast<size_t>(m_compressLimit);
    jpeg_compress_struct cinfo{};
    ErrorManager err;
    installErrorManager(err);
    cinfo.err = &err.pub;
    const bool ok = runEncoder(cinfo, err, dest, picture, m_quality, m_header.progressive);
    // Called after success and failure alike, outside the function that set the jump point.
    jpeg_destroy_compress(&cinfo);
    if (!ok)
        throw JpegError(err.message);
    return QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(out.size()));
}

} // namespace qm
