#pragma once
// Lines to cut a sheet of several prints apart along: where each frame's edges run on past it, in
// the margins and the gaps between frames, a few millimetres from the frame, never over a frame.
// Pure arithmetic in PDF points.
#include <QLineF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace qm {

// How far a guide runs from the frame it belongs to.
inline constexpr double CutGuideLengthPt = 5 * 72.0 / 25.4;
// The room a guide keeps from every frame (its own line width included).
inline constexpr double CutGuideClearancePt = 0.5;
inline constexpr double CutGuideWidthPt = 0.25;

std::vector<QLineF> cutGuides(const std::vector<QRectF>& frames, QSizeF sheet);

} // namespace qm
