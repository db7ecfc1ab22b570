#pragma once
// Text from outside the program (a file name's bytes, what the user typed, a system's message) as
// it can be shown on a terminal or in a window: read as UTF-8, with every byte that is not UTF-8,
// every control character and every bidirectional control written as an escape, so that a name
// can neither move a terminal's cursor nor reorder itself or the text around it.
#include <QByteArrayView>
#include <QString>

namespace qm {

// A byte that is not UTF-8 as \xNN; C0 controls and DEL as \xNN; C1 controls as \u00NN; the
// bidirectional marks, embeddings, overrides and isolates and the line and paragraph separators
// as \uNNNN. Escaping text twice gives what escaping it once gives.
QString printableText(QByteArrayView bytes);

} // namespace qm
