/*
 * PathSink records each outline step that drawCaptionOutline emits into a QPainterPath, in the
 * same order, and captionOutline returns that path.
 */
#include "photoprint/QtGeometry.h"

namespace qm {

namespace {

class PathSink : public OutlineSink {
public:
    void moveTo(QPointF to) override { path.moveTo(to); }
    void lineTo(QPointF to) override { path.lineTo(to); }
    void quadTo(QPointF control, QPointF to) override { path.quadTo(control, to); }
    void cubicTo(QPointF control1, QPointF control2, QPointF to) override { path.cubicTo(control1, control2, to); }
    void closeSubpath() override { path.closeSubpath(); }
    QPainterPath path;
};

} // namespace

QPainterPath captionOutline(const CaptionText& caption, double size)
{
    PathSink sink;
    // The path is complete only after this call returns.
    drawCaptionOutline(caption, size, sink);
    return sink.path;
}

} // namespace qm
