/*
 * Allocates stride times height zeroed bytes. A negative size throws std::bad_alloc.
 */
#include "jpeg/Bitmap24.h"

#include "jpeg/MemoryBudget.h"

#include <new>

namespace qm {

void Bitmap24::setSize(int width, int height)
{
    if (width < 0 || height < 0)
        throw std::bad_alloc();
    const int stride = strideFor(width);
    // The old pixels and their share go before the new buffer is allocated.
    m_data = {};
    m_share.reset();
    m_data.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    m_width = width;
    m_height = height;
    m_stride = stride;
}

} // namespace qm
