#include "app/PhotoPrintingDialog.h"

namespace qm {

QVariant PhotoPrintingDialog::invoke(const QString& method, const QVariantList& arguments)
{
    if (method != QLatin1String("ShowPhotoPrintingWizard"))
        throw AutomationError("Unknown name.");
    const auto vector = arguments.size() == 1 ? arguments[0].value<AutomationHandle>() : AutomationHandle();
    const auto* items = dynamic_cast<const AutomationVector*>(vector.get());
    if (!items)
        throw AutomationError("Type mismatch.");
    QList<QByteArray> paths;
    for (const QVariant& item : items->items())
        paths.append(item.toByteArray());
    PhotoPrintingWizard wizard(paths, m_services, m_owner);
    // Modal to the main window only: the balloon tip above it still takes its click.
    wizard.setWindowModality(Qt::WindowModal);
    if (m_keepClear)
        wizard.keepClearOf(m_keepClear());
    wizard.exec();
    return {};
}

} // namespace qm
