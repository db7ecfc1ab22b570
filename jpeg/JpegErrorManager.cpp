/*
 * Turns libjpeg errors into text kept in the manager and a longjmp back to the caller's setjmp
 * point, drops warnings, and formats pixel counts for messages; installErrorManager must run
 * before the libjpeg structure is created.
 */
#include "jpeg/JpegErrorManager.h"

#include <jerror.h>

namespace qm {

[[noreturn]] void jumpBack(ErrorManager& err) { std::longjmp(err.jump, 1); }

std::string groupedNumber(unsigned long long n)
{
    std::string digits = std::to_string(n);
    // Commas go in from the right so earlier positions stay valid: "1234567" gets one at 4, then
    // one at 1, giving "1,234,567".
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), 1, ',');
    return digits;
}

void sayTooLarge(ErrorManager& err, JDIMENSION width, JDIMENSION height)
{
    std::snprintf(err.message, JMSG_LENGTH_MAX, "too large to decode: %s x %s pixels", groupedNumber(width).c_str(),
                  groupedNumber(height).c_str());
    err.tooLarge = true;
}

namespace {

void errorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    const int code = cinfo->err->msg_code;
    // libjpeg's words for its memory limit and for no memory say nothing to a user.
    if (code == JERR_NO_BACKING_STORE && cinfo->is_decompressor) {
        const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        sayTooLarge(*err, d->image_width, d->image_height);
    } else if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE) {
        std::snprintf(err->message, JMSG_LENGTH_MAX, "not enough memory for the picture");
    } else {
        (*cinfo->err->format_message)(cinfo, err->message);
    }
    jumpBack(*err);
}

void silentOutput(j_common_ptr) {}

} // namespace

void installErrorManager(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = silentOutput;
    // Cleared so a manager's earlier message and flags never carry over.
    err.message[0] = '\0';
    err.stopped = false;
    err.tooLarge = false;
}

} // namespace qm
