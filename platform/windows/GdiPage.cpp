/*
 * Reads the sheet size and resolution once from the device context and answers Qt's metric
 * questions from them. The physical offset handed to the engine moves sheet coordinates into the
 * printable area the device context draws in.
 */
#include "platform/windows/GdiPage.h"

#include <climits>

namespace qm {

GdiPage::GdiPage(HDC dc)
    : m_width(GetDeviceCaps(dc, PHYSICALWIDTH)), m_height(GetDeviceCaps(dc, PHYSICALHEIGHT)),
      m_dpiX(GetDeviceCaps(dc, LOGPIXELSX)), m_dpiY(GetDeviceCaps(dc, LOGPIXELSY)),
      m_engine(dc, QPoint(GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY)))
{
}

int GdiPage::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_width;
    case PdmHeight:
        return m_height;
    case PdmWidthMM:
        // E.g. 4960 pixels at 600 dpi give 4960 * 25.4 / 600 = 209.97, cut to 209 mm.
        return int(m_width * 25.4 / m_dpiX);
    case PdmHeightMM:
        return int(m_height * 25.4 / m_dpiY);
    // A printer's colour count and depth are fixed, not asked of the device context.
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return m_dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return m_dpiY;
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace qm
