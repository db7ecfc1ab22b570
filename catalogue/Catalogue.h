#pragma once
// The catalogue (the main window's ThumbList): owned records; a record's index is its catalogue index.
#include "catalogue/TThumbData.h"

#include <memory>
#include <vector>

namespace qm {

using Catalogue = std::vector<std::unique_ptr<TThumbData>>;

} // namespace qm
