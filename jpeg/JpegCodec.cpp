#include "jpeg/JpegCodec.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace qm {

namespace {

// The codec's link to libjpeg. Errors jump back to the setjmp point with their text; warnings are
// dropped (a truncated file is not an error). The libjpeg structures and this manager live in the
// caller of the function that calls setjmp, so a jump leaves nothing half-made that the caller
// then destroys.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool stopped;
};

[[noreturn]] void jumpBack(ErrorManager& err) { std::longjmp(err.jump, 1); }

void errorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    jumpBack(*err);
}

void silentOutput(j_common_ptr) {}

void installErrorManager(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = silentOutput;
    err.message[0] = '\0';
    err.stopped = false;
}

// Called by libjpeg between rows and scans: gives the decode up when its caller asks to stop or
// when the file has more scans than any picture needs.
struct ProgressMonitor {
    jpeg_progress_mgr pub;
    const std::atomic<bool>* stop;
};

void monitorProgress(j_common_ptr cinfo)
{
    auto* monitor = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (monitor->stop && monitor->stop->load(std::memory_order_relaxed)) {
        err->stopped = true;
        jumpBack(*err);
    }
    const int scans = reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number;
    if (scans > JpegCodec::MaxScans) {
        std::snprintf(err->message, JMSG_LENGTH_MAX, "More than %d scans", JpegCodec::MaxScans);
        jumpBack(*err);
    }
}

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
        out[0] = static_cast<std::uint8_t>(y * k / 255);
        out[1] = static_cast<std::uint8_t>(m * k / 255);
        out[2] = static_cast<std::uint8_t>(c * k / 255);
    }
}

struct DecodeRequest {
    const QByteArray& data;
    int scale;
    long memoryLimit;
    Bitmap24* target; // none: read the header only
};

// Reads the header and, when a target is given, decodes the picture at 1/scale into it. False
// after an error, with its text in err.message. Nothing with a destructor lives across a jump.
bool runDecoder(jpeg_decompress_struct& cinfo, ErrorManager& err, ProgressMonitor& monitor, const DecodeRequest& r)
{
    if (setjmp(err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = r.memoryLimit;
    cinfo.progress = &monitor.pub;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(r.data.constData()),
                 static_cast<unsigned long>(r.data.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!r.target)
        return true;
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(r.scale);
    cinfo.dct_method = JDCT_IFAST;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&cinfo);
    if (3.0 * cinfo.output_width * cinfo.output_height > static_cast<double>(r.memoryLimit)) {
        std::snprintf(err.message, JMSG_LENGTH_MAX, "Picture too large to decode (%u x %u)", cinfo.output_width,
                      cinfo.output_height);
        return false;
    }
    try {
        r.target->setSize(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    } catch (const std::bad_alloc&) {
        std::snprintf(err.message, JMSG_LENGTH_MAX, "Not enough memory for the picture");
        return false;
    }
    jpeg_start_decompress(&cinfo);
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                           cinfo.output_width * 4, 1)
                              : nullptr;
    const bool inverted = cinfo.saw_Adobe_marker != 0;
    while (cinfo.output_scanline < cinfo.output_height) {
        std::uint8_t* row = r.target->scanLine(static_cast<int>(cinfo.output_scanline));
        if (cmyk) {
            jpeg_read_scanlines(&cinfo, cmykRow, 1);
            cmykRowToBgr(cmykRow[0], row, static_cast<int>(cinfo.output_width), inverted);
        } else {
            JSAMPROW rows[1] = {row};
            jpeg_read_scanlines(&cinfo, rows, 1);
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

// Runs one decoder pass with its libjpeg structures, and throws what it failed with.
void decodeOrThrow(const DecodeRequest& request, const std::atomic<bool>* stop)
{
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    installErrorManager(err);
    cinfo.err = &err.pub;
    ProgressMonitor monitor{};
    monitor.pub.progress_monitor = monitorProgress;
    monitor.stop = stop;
    const bool ok = runDecoder(cinfo, err, monitor, request);
    jpeg_destroy_decompress(&cinfo);
    if (err.stopped)
        throw JpegStopped();
    if (!ok)
        throw JpegError(err.message);
}

// A compression destination whose buffer the codec owns: whatever happens inside libjpeg, the
// buffer is freed once, by its owner.
struct VectorDestination {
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
            dest->out->resize(std::min(used * 2, dest->limit + 1));
        } catch (const std::bad_alloc&) {
            grown = false;
        }
    }
    if (!grown)
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    dest->pub.next_output_byte = dest->out->data() + used;
    dest->pub.free_in_buffer = dest->out->size() - used;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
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
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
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

void JpegCodec::loadFromFile(const QByteArray& path)
{
    QByteArray data;
    try {
        const RegularFile file(path);
        // Looked at before the whole file is read: a huge file that is no JPEG, or a JPEG larger
        // than any decode may take, fails at once instead of filling memory.
        char magic[2];
        if (file.readAt(0, magic, 2) != 2 || magic[0] != '\xFF' || magic[1] != '\xD8')
            throw JpegError("Not a JPEG file");
        data = file.readAll(MaxFileSize);
    } catch (const FileReadError& error) {
        throw JpegError(error.what());
    }
    loadFromMemory(data);
}

void JpegCodec::loadFromMemory(const QByteArray& data)
{
    m_data.clear();
    m_header = JpegHeader();
    JpegHeader header = parseJpegHeader(data.constData(), data.size());
    // libjpeg must accept the header too: what it refuses is no JPEG this program can show.
    decodeOrThrow(DecodeRequest{data, 1, m_memoryLimit, nullptr}, nullptr);
    m_data = data;
    m_header = std::move(header);
}

int JpegCodec::scaledWidth() const { return (m_header.width + m_scale - 1) / m_scale; }

int JpegCodec::scaledHeight() const { return (m_header.height + m_scale - 1) / m_scale; }

void JpegCodec::decode(Bitmap24& target) const
{
    if (m_data.isEmpty())
        throw JpegError("No picture loaded");
    decodeOrThrow(DecodeRequest{m_data, m_scale, m_memoryLimit, &target}, m_stop);
}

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
    jpeg_destroy_compress(&cinfo);
    if (!ok)
        throw JpegError(err.message);
    return QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(out.size()));
}

} // namespace qm
