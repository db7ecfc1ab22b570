#pragma once
// "thumbs DIR": builds every stored thumbnail of a folder on one thread, in catalogue order.
#include <QByteArray>

namespace qm {

int runThumbsBench(const QByteArray& folder);

} // namespace qm
