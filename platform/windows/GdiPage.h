#pragma once
// A printer's page as a paint device: the sheet in the printer's pixels, from its top left corner,
// at the printer's resolution, painted through GDI on the printer's device context (see
// GdiPaintEngine). The device context belongs to the caller and outlives this.
#include "platform/windows/GdiPaintEngine.h"

#include <QPaintDevice>

#include <windows.h>

namespace qm {

class GdiPage : public QPaintDevice {
public:
    explicit GdiPage(HDC dc);

    QPaintEngine* paintEngine() const override { return &m_engine; }
    // Painters on a printer's page are safe on any thread, as on Qt's own printer.
    int devType() const override { return QInternal::Printer; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_width, m_height; // the sheet, in device pixels
    int m_dpiX, m_dpiY;    // device pixels per inch
    mutable GdiPaintEngine m_engine;
};

} // namespace qm
