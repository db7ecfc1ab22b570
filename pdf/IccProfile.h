#pragma once
// The colour profile a JPEG carries, taken only when it is whole and fits the picture: chunks 1 to
// n each present once, the size its header gives, the profile signature, and the colour space of
// the picture's components. Anything else is no profile: the picture then goes in with the
// device colour space.
#include "jpeg/JpegHeader.h"
#include "platform/RegularFile.h"

#include <QByteArray>

namespace qm {

// The joined profile, or empty. Throws FileReadError when the file cannot be read.
QByteArray iccProfileFor(const RegularFile& file, const JpegHeader& header);

// The same checks on a joined profile, for a picture of that many components.
bool iccProfileFits(const QByteArray& profile, int components);

} // namespace qm
