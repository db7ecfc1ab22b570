#pragma once
// The wizard's choices as they are kept between runs (QSettings): printer, paper, margins,
// orientation, layout with a custom frame's size and unit, fill and turn, cut guides, captions and
// the contact sheet's pictures. Copies and the framing of single pictures belong to one job and
// are not kept.
#include "photoprint/PhotoJob.h"

#include <QString>

namespace qm {

struct WizardChoices {
    PhotoJobOptions options;
    QString printer;             // "" before the first run
    bool customInInches = false; // the unit a custom frame was typed in
};

// The choices kept by the last run; what has never been chosen takes its default, the paper the
// locale's.
WizardChoices rememberedChoices(const QLocale& locale);

void rememberChoices(const WizardChoices& choices);

} // namespace qm
