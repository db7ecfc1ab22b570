#pragma once

namespace qm {

// The state the grid reports for a cell. The grid never reports svHotSelected.
enum TsvItemState { svNormal, svSelected, svHot, svHotSelected };

} // namespace qm
