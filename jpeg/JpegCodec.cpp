#include "jpeg/JpegCodec.h"

#include "jpeg/JpegErrorManager.h"
#include "jpeg/JpegSource.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include <jerror.h>

namespace qm {

namespace {

// The blocks a decode's scans may go through in all: about four seconds of work. Each scan of a
// progressive picture is a pass over every block of its components, so a file of a few hundred
// kilobytes can repeat cheap scans of a large picture for minutes; a hundred scans of a 50 MP
// photo stay within it.
constexpr double MaxScanBlocks = 100e6;

// Called by libjpeg between rows and scans: gives the decode up when its caller asks to stop or
// when the file has more scans than any picture needs.
struct ProgressMonitor {
    jpeg_progress_mgr pub;
    const std::atomic<bool>* stop;
    int scan = 0;          // the last scan whose blocks are counted
    double scanBlocks = 0; // the blocks of every scan begun
};

void monitorProgress(j_common_ptr cinfo)
{
    auto* monitor = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (monitor->stop && monitor->stop->load(std::memory_order_relaxed)) {
        err->stopped = true;
        jumpBack(*err);
    }
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    const int scans = decompress->input_scan_number;
    if (scans > JpegCodec::MaxScans) {
        std::snprintf(err->message, JMSG_LENGTH_MAX, "damaged: more than %s scans",
                      groupedNumber(JpegCodec::MaxScans).c_str());
        jumpBack(*err);
    }
    if (scans != monitor->scan) {
        monitor->scan = scans;
        for (int c = 0; c < decompress->comps_in_scan; ++c)
            monitor->scanBlocks +=
                double(decompress->cur_comp_info[c]->width_in_blocks) * decompress->cur_comp_info[c]->height_in_blocks;
        if (monitor->scanBlocks > MaxScanBlocks) {
            std::snprintf(err->message, JMSG_LENGTH_MAX, "damaged: more scans than a picture of its size needs");
            jumpBack(*err);
        }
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
    const JpegInput& input;
    int scale;
    long memoryLimit;
    qint64 neededPixels;
    Bitmap24* target;               // none: read the header only
    MemoryBudget* budget = nullptr; // none: the limit alone bounds the decode
};

// What a decode took of its budget, kept in plain numbers while libjpeg may jump.
struct Taken {
    long bytes = 0;      // the whole decode's share
    long pixelBytes = 0; // of it, the bitmap's
};

// What libjpeg keeps of a picture decoded in several passes (progressive or multi-scan): the
// coefficients of every block at full size, whatever the scale.
double coefficientBytes(const jpeg_decompress_struct& cinfo)
{
    if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo)))
        return 0;
    double bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        bytes +=
            double(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks * DCTSIZE2 * sizeof(JCOEF);
    return bytes;
}

// The memory a decode takes: the bitmap it fills and, for a picture of several scans, its
// coefficients.
double decodeBytes(const jpeg_decompress_struct& cinfo)
{
    return 3.0 * double(cinfo.output_width) * cinfo.output_height + coefficientBytes(cinfo);
}

// True when the decode would take more memory than allowed, or give far more pixels than needed.
bool tooLargeToDecode(const jpeg_decompress_struct& cinfo, const DecodeRequest& r)
{
    const double pixels = double(cinfo.output_width) * cinfo.output_height;
    const double allowed = r.neededPixels > 0 ? std::max(double(JpegCodec::NeedFactor) * double(r.neededPixels),
                                                         double(JpegCodec::MinDecodePixels))
                                              : pixels;
    return decodeBytes(cinfo) > static_cast<double>(r.memoryLimit) || pixels > allowed;
}

// Reads the header and, when a target is given, decodes the picture at 1/scale into it. False
// after an error, with its text in err.message. Nothing with a destructor lives across a jump.
bool runDecoder(jpeg_decompress_struct& cinfo, ErrorManager& err, ProgressMonitor& monitor, FileSource& source,
                const DecodeRequest& r, Taken& taken)
{
    if (setjmp(err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = r.memoryLimit;
    cinfo.progress = &monitor.pub;
    setJpegSource(cinfo, r.input, source);
    jpeg_read_header(&cinfo, TRUE);
    if (!r.target)
        return true;
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(r.scale);
    cinfo.dct_method = JDCT_IFAST;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&cinfo);
    if (tooLargeToDecode(cinfo, r)) {
        sayTooLarge(err, cinfo.image_width, cinfo.image_height);
        return false;
    }
    if (r.budget) {
        const long bytes = static_cast<long>(std::min(decodeBytes(cinfo), double(r.memoryLimit)));
        if (!r.budget->take(bytes, monitor.stop)) {
            err.stopped = true;
            return false;
        }
        taken.bytes = bytes;
        taken.pixelBytes = std::min(bytes, static_cast<long>(3.0 * double(cinfo.output_width) * cinfo.output_height));
    }
    try {
        r.target->setSize(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    } catch (const std::bad_alloc&) {
        std::snprintf(err.message, JMSG_LENGTH_MAX, "not enough memory for the picture");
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
    // The marker the data reached after the last row is read (an unexpected one is damage), up to
    // the end-of-image marker and no further: a trailer (a motion photo's video) is never read. Data
    // that runs on without a marker (damage, or a sparse file of a GB) is not read on to find one.
    if (cinfo.unread_marker != 0 || jpeg_input_complete(&cinfo))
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
    std::vector<char> buffer(request.input.file ? 64 * 1024 : 0);
    FileSource source{};
    source.buffer = &buffer;
    Taken taken;
    const bool ok = runDecoder(cinfo, err, monitor, source, request, taken);
    jpeg_destroy_decompress(&cinfo);
    if (request.budget && taken.bytes > 0) {
        // libjpeg's own memory is freed now; the bitmap's stays counted while the bitmap holds it.
        auto share = std::make_shared<MemoryShare>(*request.budget, taken.bytes);
        share->shrinkTo(taken.pixelBytes);
        if (ok)
            request.target->holdShare(std::move(share));
    }
    if (err.stopped)
        throw JpegStopped();
    if (!ok && err.tooLarge)
        throw JpegTooLarge(err.message);
    if (!ok)
        throw JpegError(err.message);
}
} // namespace

void JpegCodec::loadFromFile(const QByteArray& path)
{
    load(nullptr, 0, nullptr, 0);
    try {
        m_ownFile.emplace(path);
    } catch (const FileReadError& error) {
        throw JpegError(error.what());
    }
    try {
        load(nullptr, 0, &*m_ownFile, m_ownFile->size());
    } catch (const JpegError&) {
        m_ownFile.reset();
        throw;
    }
}

void JpegCodec::loadFromOpenFile(const RegularFile& file, qint64 end) { load(nullptr, 0, &file, end); }

void JpegCodec::loadFromMemory(const QByteArray& data)
{
    load(data.constData(), data.size(), nullptr, 0);
    m_data = data;
}

void JpegCodec::load(const char* data, qint64 size, const RegularFile* file, qint64 end)
{
    // What the last load kept goes first, so two pictures are never held at once.
    m_data.clear();
    if (m_ownFile && file != &*m_ownFile)
        m_ownFile.reset();
    m_file = nullptr;
    m_header = JpegHeader();
    if (!data && !file)
        return;
    try {
        JpegHeader header = file ? readJpegHeader(*file) : parseJpegHeader(data, size);
        // libjpeg must accept the header too: what it refuses is no JPEG this program can show.
        decodeOrThrow(DecodeRequest{JpegInput{data, size, file, end}, 1, m_memoryLimit, 0, nullptr}, nullptr);
        m_header = std::move(header);
    } catch (const FileReadError& error) {
        throw JpegError(error.what());
    }
    m_file = file;
    m_end = end;
}

void JpegCodec::checkHeader(const RegularFile& file)
{
    decodeOrThrow(DecodeRequest{JpegInput{nullptr, 0, &file, file.size()}, 1, DefaultMemoryLimit, 0, nullptr}, nullptr);
}

int JpegCodec::scaledWidth() const { return (m_header.width + m_scale - 1) / m_scale; }

int JpegCodec::scaledHeight() const { return (m_header.height + m_scale - 1) / m_scale; }

void JpegCodec::decode(Bitmap24& target) const
{
    if (m_data.isEmpty() && !m_file)
        throw JpegError("No picture loaded");
    const JpegInput input{m_data.constData(), m_data.size(), m_file, m_end};
    decodeOrThrow(DecodeRequest{input, m_scale, m_memoryLimit, m_neededPixels, &target, m_budget}, m_stop);
}

} // namespace qm
