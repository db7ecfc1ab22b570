#include "convert/RunPrintingWizard.h"

namespace qm {

void RunPrintingWizard(const QList<QByteArray>* paths, const AutomationRegistry& automation)
{
    if (!paths)
        return;
    // Both objects are released on every way out, the vector first.
    AutomationHandle dialog = automation.create(QStringLiteral("WIA.CommonDialog"));
    AutomationHandle vector = automation.create(QStringLiteral("WIA.Vector"));
    for (const QByteArray& path : *paths)
        vector->invoke(QStringLiteral("Add"), {QVariant(path)});
    dialog->invoke(QStringLiteral("ShowPhotoPrintingWizard"), {QVariant::fromValue(vector)});
    vector.reset();
    dialog.reset();
}

} // namespace qm
