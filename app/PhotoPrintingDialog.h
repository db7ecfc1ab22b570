#pragma once
// "WIA.CommonDialog" as this program offers it: "ShowPhotoPrintingWizard" takes a vector of picture
// paths and shows the photo printing wizard on them, returning when it closes.
#include "platform/Automation.h"
#include "wizard/PhotoPrintingWizard.h"

#include <functional>

namespace qm {

class PhotoPrintingDialog : public AutomationObject {
public:
    // keepClear gives the screen area the wizard leaves in sight as it opens (the tip over
    // "&Convert..."), empty when there is none.
    PhotoPrintingDialog(PhotoPrintingWizard::Services services, QWidget* owner, std::function<QRect()> keepClear)
        : m_services(std::move(services)), m_owner(owner), m_keepClear(std::move(keepClear))
    {
    }
    QVariant invoke(const QString& method, const QVariantList& arguments) override;

private:
    PhotoPrintingWizard::Services m_services;
    QWidget* m_owner;
    std::function<QRect()> m_keepClear;
};

} // namespace qm
