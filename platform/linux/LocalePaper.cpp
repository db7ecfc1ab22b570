#include "platform/LocalePaper.h"

#include <clocale>
#include <cstdint>
#include <langinfo.h>

namespace qm {

std::optional<PaperMillimetres> localePaper()
{
    // The C library knows the paper of LC_PAPER (or LC_ALL) in millimetres; a locale it does not
    // have installed tells nothing.
    if (!std::setlocale(LC_PAPER, ""))
        return std::nullopt;
    return PaperMillimetres{static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH))),
                            static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)))};
}

} // namespace qm
