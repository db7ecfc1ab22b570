#pragma once
// Captions in many scripts: the time to shape and fit the captions of 1,000 names, and what the
// embedded fonts add to a contact sheet of 35 pictures (Latin and Cyrillic names; CJK names with
// 280 different characters).
#include <QByteArray>

namespace qm {

int runCaptionsBench(const QByteArray& picture);

} // namespace qm
