#pragma once
// The engine's page geometry as Qt paints it: its affine maps as QTransforms, a caption's glyph
// outlines as a painter path.
#include "pdf/Affine.h"
#include "pdf/CaptionText.h"

#include <QPainterPath>
#include <QTransform>

namespace qm {

inline QTransform toQTransform(const Affine& m)
{
    return QTransform(m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy());
}

// The glyphs' outlines at size points, the line starting at the origin on its baseline, y upwards.
QPainterPath captionOutline(const CaptionText& caption, double size);

} // namespace qm
