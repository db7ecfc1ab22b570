#pragma once
// "WIA.CommonDialog" as this program offers it: "ShowPhotoPrintingWizard" takes a vector of picture
// paths and shows the photo printing wizard on them, returning when it closes.
#include "platform/Automation.h"
#include "wizard/PhotoPrintingWizard.h"

namespace qm {

class PhotoPrintingDialog : public AutomationObject {
public:
    PhotoPrintingDialog(PhotoPrintingWizard::Services services, QWidget* owner)
        : m_services(std::move(services)), m_owner(owner)
    {
    }
    QVariant invoke(const QString& method, const QVariantList& arguments) override;

private:
    PhotoPrintingWizard::Services m_services;
    QWidget* m_owner;
};

} // namespace qm
