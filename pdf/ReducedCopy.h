#pragma once
// A smaller copy of a JPEG, for pages where the picture's full size would only add bytes (the
// small pictures of a contact sheet): decoded at the smallest of libjpeg's scales that still gives
// the size, turned upright, scaled to the size with an area average and encoded at quality 90.
#include <QByteArray>
#include <QSize>

#include <atomic>

namespace qm {

inline constexpr int ReducedCopyQuality = 90;

// The copy of the JPEG in data at size (upright, in pixels), as JPEG bytes with three components.
// Throws JpegError when the picture cannot be decoded or the copy encoded, and JpegStopped when
// stop (if given) is set during the decode.
QByteArray reducedJpegCopy(const QByteArray& data, QSize size, const std::atomic<bool>* stop = nullptr);

} // namespace qm
