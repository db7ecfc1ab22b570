#pragma once
// A smaller copy of a JPEG, for pages where the picture's full size would only add bytes (the
// small pictures of a contact sheet): decoded at the smallest of libjpeg's scales that still gives
// the size, scaled to the size with an area average, turned upright and encoded at quality 90.
// Only the decoded picture is ever held at its decoded size.
#include "platform/RegularFile.h"

#include <QByteArray>
#include <QSize>

#include <atomic>

namespace qm {

inline constexpr int ReducedCopyQuality = 90;
// What one copy's decode may take; a picture that needs more is refused.
inline constexpr long ReducedCopyMemoryLimit = 192L * 1024 * 1024;

// The copy of the JPEG in file (read no further than end) at size (upright, in pixels), as JPEG
// bytes with three components. Throws JpegError when the picture cannot be decoded (also when it is
// far larger than the copy needs) or the copy encoded, and JpegStopped when stop (if given) is set
// during the decode.
QByteArray reducedJpegCopy(const RegularFile& file, qint64 end, QSize size, const std::atomic<bool>* stop = nullptr);

} // namespace qm
