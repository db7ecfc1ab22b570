#pragma once
// The wizard's first page: every picture with its thumbnail and a tick once its header is read;
// those that cannot be printed are shown unticked with the reason. The rows in view get their thumbnails first.
#include <QWizardPage>

class QListWidget;

namespace qm {

class PhotoPrintingWizard;

class WizardPicturesPage : public QWizardPage {
public:
    explicit WizardPicturesPage(PhotoPrintingWizard& wizard);
    bool isComplete() const override;
    bool validatePage() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRow(int index);
    void setAllTicks(bool ticked);
    void preferRowsInView();

    PhotoPrintingWizard& m_wizard;
    QListWidget* m_list;
};

} // namespace qm
