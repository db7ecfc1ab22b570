#pragma once
// The wizard's third page: the layouts the paper offers, a live preview of the real pages, page
// navigation, fill and turn, captions, copies, and notices for pictures that will print soft, coarse
// or poor and for dates that come from the file rather than the camera.
#include "pdf/PdfDocument.h"
#include "photoprint/PhotoJob.h"

#include <QWizardPage>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qm {

class CustomFrameEditor;
class PagePreview;
class PhotoPrintingWizard;
class ZoomedPictures;

class WizardLayoutPage : public QWizardPage {
public:
    explicit WizardLayoutPage(PhotoPrintingWizard& wizard);
    void initializePage() override;
    bool isComplete() const override;
    // Remembers the choices for the next run.
    bool validatePage() override;

    int pageCount() const { return static_cast<int>(m_document.pages.size()); }

private:
    void replan();
    void showPage(int page);
    // Enables the choices that change something for the layout; the others say why not.
    void showWhatApplies();

    PhotoPrintingWizard& m_wizard;
    QListWidget* m_layouts;
    QRadioButton* m_fill;
    QRadioButton* m_whole;
    QCheckBox* m_turn;
    QCheckBox* m_cutGuides;
    QComboBox* m_captions;
    QComboBox* m_contactPictures;
    // The user's caption choice, kept while a contact sheet shows the names it always prints.
    CaptionChoice m_captionChoice = CaptionChoice::None;
    // Why a choice does not apply to the layout, under it; hidden while it applies.
    QLabel* m_layoutReason;
    QLabel* m_turnReason;
    QLabel* m_cutGuidesReason;
    QLabel* m_captionsReason;
    QLabel* m_contactPicturesReason;
    // A frame size of the user's own, shown while "Custom size" is chosen.
    CustomFrameEditor* m_custom;
    QString m_paperShown;  // the paper, margins and orientation the page was last shown for
    QString m_layoutShown; // the layout the pages were last planned in
    QSpinBox* m_copies;
    PagePreview* m_preview;
    ZoomedPictures* m_zoomed; // sharp images of the pictures shown larger than their thumbnails
    QLabel* m_pageLabel;
    QPushButton* m_previous;
    QPushButton* m_next;
    QLabel* m_summary;
    QLabel* m_resolution;
    PdfDocument m_document;
    std::vector<int> m_pictureIndices; // of the document's pictures in the wizard's list
    int m_page = 0;
};

} // namespace qm
