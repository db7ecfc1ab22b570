#pragma once
// A picture made ready for a device that takes drawings: decoded with the project's JPEG decoder
// at the smallest of its scales that still gives the device's pixels for the picture's area
// (never more than the picture's own pixels), turned and mirrored exactly into the way it stands
// on the device, and cut to its frame. What comes out is an upright rectangle of pixels onto an
// upright rectangle of the device, which any device draws, a printer's page as well.
#include "jpeg/JpegHeader.h"
#include "pdf/Affine.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>

#include <atomic>
#include <optional>

namespace qm {

// The scale denominator (1, 2, 4 or 8) of the smallest decode of a stored picture of width x
// height pixels whose sides still give across and down device pixels; 1 when only the whole
// picture does, or not even it.
int decodeScaleFor(int width, int height, double across, double down);

struct DrawnPicture {
    QImage image;  // as it stands on the device
    QRectF source; // the part of it drawn, in its pixels
    QRectF target; // where that part goes, in device pixels; empty when nothing of it shows
};

// The picture in the file at path, which must still have the stored size the plan read;
// unitToDevice maps its image space (the unit square, v upwards, its stored top row at v = 1)
// onto the device, whose axes it must keep or swap (quarter turns and mirrors only). clip is the
// device area it is drawn within, if any. Throws JpegError (JpegStopped when stop is set during
// the decode, JpegTooLarge when it cannot have the memory), FileReadError.
DrawnPicture pictureForDevice(const QByteArray& path, const JpegHeader& stored, const Affine& unitToDevice,
                              const std::optional<QRectF>& clip, const std::atomic<bool>* stop);

} // namespace qm
