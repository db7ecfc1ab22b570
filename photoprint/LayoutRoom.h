#pragma once
// Whether a layout leaves room for a picture on its paper within its margins: margins that meet
// or cross, or frames larger than what they leave, make a job with nothing to print.
#include "photoprint/PhotoJob.h"

#include <QString>

namespace qm {

// Why the options leave no room for a picture, or "" when they leave some.
QString layoutRoomProblem(const PhotoJobOptions& options);

} // namespace qm
