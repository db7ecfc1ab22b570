#pragma once
// Hands an ordered list of picture paths to the photo printing wizard through automation, and
// returns when the wizard has closed.
#include "platform/Automation.h"

#include <QByteArray>
#include <QList>

namespace qm {

// Nothing happens without a list. Errors of the automation layer pass to the caller.
void RunPrintingWizard(const QList<QByteArray>* paths, const AutomationRegistry& automation);

} // namespace qm
