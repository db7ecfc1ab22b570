#pragma once
// The paper the user's locale prints on, as the system's locale settings tell it.
#include <optional>

namespace qm {

struct PaperMillimetres {
    int width = 0;
    int height = 0;
};

// Width and height in whole millimetres; none when the locale says nothing the system knows.
std::optional<PaperMillimetres> localePaper();

} // namespace qm
