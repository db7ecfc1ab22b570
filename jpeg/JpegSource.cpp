#include "jpeg/JpegSource.h"

#include <algorithm>

#include <jerror.h>

namespace qm {

namespace {

void initSource(j_decompress_ptr) {}

boolean fillFromFile(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<FileSource*>(cinfo->src);
    auto* buffer = reinterpret_cast<JOCTET*>(src->buffer->data());
    const qint64 wanted = std::min<qint64>(static_cast<qint64>(src->buffer->size()), src->end - src->next);
    qint64 got = 0;
    bool failed = false;
    // No exception may cross libjpeg's frames: a read error becomes libjpeg's own error.
    try {
        got = wanted > 0 ? src->file->readAt(src->next, src->buffer->data(), wanted) : 0;
    } catch (const FileReadError&) {
        failed = true;
    }
    if (failed)
        ERREXIT(cinfo, JERR_FILE_READ);
    if (got <= 0) {
        // The data ends early: an end-of-image marker lets the decoder finish what it has, as
        // libjpeg's own file source does.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        buffer[0] = 0xFF;
        buffer[1] = JPEG_EOI;
        got = 2;
    } else {
        src->next += got;
    }
    src->pub.next_input_byte = buffer;
    src->pub.bytes_in_buffer = static_cast<size_t>(got);
    return TRUE;
}

// Skipped data (an EXIF block, a thumbnail in APP segments) is stepped over, not read.
void skipInFile(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<FileSource*>(cinfo->src);
    if (count <= 0)
        return;
    const auto n = static_cast<size_t>(count);
    if (n <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += n;
        src->pub.bytes_in_buffer -= n;
        return;
    }
    src->next += static_cast<qint64>(n - src->pub.bytes_in_buffer);
    src->pub.bytes_in_buffer = 0;
}

void termSource(j_decompress_ptr) {}

} // namespace

void setJpegSource(jpeg_decompress_struct& cinfo, const JpegInput& input, FileSource& source)
{
    if (!input.file) {
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(input.data),
                     static_cast<unsigned long>(input.size));
        return;
    }
    source.pub.init_source = initSource;
    source.pub.fill_input_buffer = fillFromFile;
    source.pub.skip_input_data = skipInFile;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = termSource;
    source.pub.next_input_byte = nullptr;
    source.pub.bytes_in_buffer = 0;
    source.file = input.file;
    source.next = 0;
    source.end = input.end;
    cinfo.src = &source.pub;
}

} // namespace qm
