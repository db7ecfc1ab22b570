/*
 * Builds the layout page and keeps the wizard's job options, the planned document and the preview
 * in step. Every control change goes through replan. replan copies the controls into the wizard's
 * options, plans the document again along with the map from its pictures to the wizard's list,
 * refreshes the summary and notices, and shows a page. initializePage loads the controls with
 * their signals blocked, so replan runs only once. showPage puts the shown pictures first for
 * thumbnails and zoomed decodes. Each picture's framing is kept by path in the options and is
 * cleared whenever the paper or the layout changes.
 */
#include "wizard/WizardLayoutPage.h"

#include "photoprint/LayoutSummary.h"
#include "photoprint/PrintResolution.h"
#include "wizard/CustomFrameEditor.h"
#include "wizard/FocusMarkDelegate.h"
#include "wizard/PagePreview.h"
#include "wizard/PhotoPrintingWizard.h"
#include "wizard/ZoomedPictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

WizardLayoutPage::WizardLayoutPage(PhotoPrintingWizard& wizard) : m_wizard(wizard)
{
    setTitle(QStringLiteral("Layout"));
    setSubTitle(QStringLiteral("Choose how the pictures are laid out on the pages."));
    m_layouts = new QListWidget(this);
    m_layouts->setObjectName(QStringLiteral("layouts"));
    m_layouts->setItemDelegate(new FocusMarkDelegate(m_layouts));
    m_fill = new QRadioButton(QStringLiteral("Fill each frame, trimming the edges"), this);
    m_fill->setObjectName(QStringLiteral("fill"));
    m_whole = new QRadioButton(QStringLiteral("Show whole pictures"), this);
    m_whole->setObjectName(QStringLiteral("wholePictures"));
    // Whole pictures is only the starting state; initializePage checks whichever button the
    // options call for.
    m_whole->setChecked(true);
    m_turn = new QCheckBox(QStringLiteral("Turn pictures to match their frames"), this);
    m_turn->setObjectName(QStringLiteral("turn"));
    m_cutGuides = new QCheckBox(QStringLiteral("Cut guides between the prints"), this);
    m_cutGuides->setObjectName(QStringLiteral("cutGuides"));
    m_custom = new CustomFrameEditor(this);
    m_custom->setObjectName(QStringLiteral("customFrame"));
    m_captions = new QComboBox(this);
    m_captions->setObjectName(QStringLiteral("captions"));
    // In the order of CaptionChoice.
    m_captions->addItems(
        {QStringLiteral("No captions"), QStringLiteral("Caption: file name"), QStringLiteral("Caption: date taken")});
    m_contactPictures = new QComboBox(this);
    m_contactPictures->setObjectName(QStringLiteral("contactPictures"));
    // In the order of ContactPictures.
    m_contactPictures->addItems({QStringLiteral("Small pictures (copies made for the sheet)"),
                                 QStringLiteral("Full pictures (the files as they are)")});
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("copies"));
    // setValue clamps any stored copies count into 1..MaxCopies.
    m_copies->setRange(1, MaxCopies);
    m_copies->setPrefix(QStringLiteral("Copies of each picture: "));
    m_preview = new PagePreview(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_previous = new QPushButton(QStringLiteral("<"), this);
    m_previous->setObjectName(QStringLiteral("previousPage"));
    m_next = new QPushButton(QStringLiteral(">"), this);
    m_next->setObjectName(QStringLiteral("nextPage"));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("layoutSummary"));
    m_summary->setWordWrap(true);
    m_summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Fixed at two lines plus a little slack, so a shorter or longer summary never resizes the
    // preview above it.
    m_summary->setFixedHeight(2 * fontMetrics().lineSpacing() + 2);
    m_resolution = new QLabel(this);
    m_resolution->setObjectName(QStringLiteral("resolution"));
    m_resolution->setWordWrap(true);
    m_resolution->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_resolution->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The notices get a box of a few lines whether or not there is one, so nothing moves when one
    // comes; a longer one scrolls within it.
    auto* notices = new QScrollArea(this);
    notices->setObjectName(QStringLiteral("notices"));
    notices->setWidget(m_resolution);
    notices->setWidgetResizable(true);
    notices->setFrameShape(QFrame::NoFrame);
    notices->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Three lines at this font plus a few pixels: long notices scroll instead of growing the box.
    notices->setFixedHeight(3 * fontMetrics().lineSpacing() + 4);
    // The list takes what room the column has; below a few rows it scrolls.
    m_layouts->setMinimumHeight(5 * fontMetrics().lineSpacing());

    // The choices on the left, the pages on the right: each column keeps its own rows, so the
    // text under the preview never moves a choice.
    auto* choices = new QVBoxLayout;
    choices->addWidget(m_layouts, 1);
    choices->addWidget(m_custom);
    choices->addWidget(m_fill);
    choices->addWidget(m_whole);
    choices->addWidget(m_turn);
    choices->addWidget(m_cutGuides);
    choices->addWidget(m_captions);
    choices->addWidget(m_contactPictures);
    choices->addWidget(m_copies);
    auto* navigation = new QHBoxLayout;
    navigation->addWidget(m_previous);
    navigation->addWidget(m_pageLabel, 1, Qt::AlignCenter);
    navigation->addWidget(m_next);
    auto* pages = new QVBoxLayout;
    pages->addWidget(m_preview, 1);
    pages->addLayout(navigation);
    pages->addWidget(m_summary);
    pages->addWidget(notices);
    auto* columns = new QHBoxLayout(this);
    // The choices keep their natural width; the pages column, with stretch 1, takes the rest.
    columns->addLayout(choices, 0);
    columns->addLayout(pages, 1);

    // Every choice replans the whole document. The values the signals carry are ignored, because
    // replan reads all the controls afresh.
    connect(m_layouts, &QListWidget::currentRowChanged, this, [this] { replan(); });
    connect(m_fill, &QRadioButton::toggled, this, [this] { replan(); });
    connect(m_turn, &QCheckBox::toggled, this, [this] { replan(); });
    connect(m_cutGuides, &QCheckBox::toggled, this, [this] { replan(); });
    connect(m_captions, &QComboBox::currentIndexChanged, this, [this] { replan(); });
    connect(m_contactPictures, &QComboBox::currentIndexChanged, this, [this] { replan(); });
    connect(m_custom, &CustomFrameEditor::changed, this, [this] { replan(); });
    connect(m_copies, &QSpinBox::valueChanged, this, [this] { replan(); });
    // showPage clamps its argument, so a step past either end stays on the first or last page.
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    // A finished thumbnail or zoomed decode only repaints the preview; the plan itself does not
    // change.
    connect(&wizard.pictures(), &WizardPictures::thumbnailReady, m_preview, qOverload<>(&QWidget::update));
    m_zoomed = new ZoomedPictures(wizard.services().threadPriority, this);
    connect(m_zoomed, &ZoomedPictures::ready, m_preview, qOverload<>(&QWidget::update));
    m_preview->setSharperWanted([this](int picture, int longEdge) {
        // picture indexes the planned document's pictures; m_pictureIndices turns it into an index
        // in the wizard's list, whose path ZoomedPictures decodes at the asked long edge.
        const int index = m_pictureIndices[static_cast<size_t>(picture)];
        m_zoomed->request(index, m_wizard.pictures().all()[static_cast<size_t>(index)].path, longEdge);
    });
    // Moving and zooming a picture in its frame is this job's choice for that picture.
    m_preview->setFraming(
        [this](int picture) {
            const std::map<QByteArray, Framing>& framing = m_wizard.options().framing;
            const auto found = framing.find(m_document.pictures.at(static_cast<size_t>(picture)).path);
            // A picture with no entry in the map gets the default Framing.
            return found == framing.end() ? Framing{} : found->second;
        },
        [this](int picture, const Framing& framing) {
            const QByteArray path = m_document.pictures.at(static_cast<size_t>(picture)).path;
            // A framing set back to the default removes the entry, so the map holds only pictures
            // the user moved or zoomed.
            if (framing == Framing{})
                m_wizard.options().framing.erase(path);
            else
                m_wizard.options().framing[path] = framing;
            // Replanning carries the new crop into the document and the preview.
            replan();
        });
}

void WizardLayoutPage::initializePage()
{
    // A print size offered in both units follows a newly chosen paper's unit: 4 x 6 in on Letter.
    const PhotoJobOptions& chosen = m_wizard.options();
    // A key of paper name, margin choice, custom margin and orientation. Turning the paper alone
    // changes the last field, which counts as a new paper and clears every framing.
    const QString paperShown = QStringLiteral("%1|%2|%3|%4")
                                   .arg(chosen.paper.name, marginChoiceKeyword(chosen.margins))
                                   .arg(chosen.customMarginPt)
                                   .arg(chosen.landscape);
    // m_paperShown starts empty and this key never is, so the first showing also takes this branch
    // and starts on page 0.
    if (paperShown != m_paperShown) {
        m_wizard.options().layout = layoutInUnitOf(m_wizard.options().layout, m_wizard.options().paper);
        m_wizard.options().framing.clear(); // frames of another paper
        m_paperShown = paperShown;
        m_page = 0;
    }
    const PhotoJobOptions& options = m_wizard.options();
    // Used only to leave out built-in layouts with no frame that fits within the paper's margins.
    const Sheet sheet = sheetFor(options.paper, options.landscape, marginsOf(options));
    // The controls take the choices as they are, then the pages are planned once.
    const QSignalBlocker blockLayouts(m_layouts), blockFill(m_fill), blockTurn(m_turn), blockGuides(m_cutGuides),
        blockCaptions(m_captions), blockCopies(m_copies), blockContact(m_contactPictures);
    m_layouts->clear();
    for (const PageLayout& layout : pageLayouts()) {
        if (framesOnSheet(layout, sheet).empty())
            continue; // no frame of it fits this paper
        auto* item = new QListWidgetItem(layout.name, m_layouts);
        item->setData(Qt::UserRole, layout.keyword);
        // Matched by kind; if several listed layouts share the stored kind, the last of them is
        // left current.
        if (layout.kind == options.layout.kind)
            m_layouts->setCurrentItem(item);
    }
    // Frames of the user's size, as many as fit: offered on every paper.
    auto* custom = new QListWidgetItem(QStringLiteral("Custom size"), m_layouts);
    // replan looks for this "custom" tag to take the frame from the editor instead of from
    // layoutNamed.
    custom->setData(Qt::UserRole, QStringLiteral("custom"));
    if (options.layout.kind == LayoutKind::Custom) {
        m_layouts->setCurrentItem(custom);
        // The editor is loaded only for a stored custom layout; otherwise it keeps whatever it
        // last held.
        m_custom->setFrame(options.layout.frame, m_wizard.customInInches());
    }
    // When the stored layout is not listed, because none of its frames fit this paper, the first
    // row is taken.
    if (!m_layouts->currentItem())
        m_layouts->setCurrentRow(0);
    m_layouts->scrollToItem(m_layouts->currentItem());
    (options.placement.fill ? m_fill : m_whole)->setChecked(true);
    m_turn->setChecked(options.placement.turn);
    m_cutGuides->setChecked(options.cutGuides);
    // The combo rows follow the enum's order, so the enum's value is the row, and replan casts it
    // back.
    m_captions->setCurrentIndex(static_cast<int>(options.captions));
    m_contactPictures->setCurrentIndex(static_cast<int>(options.contactPictures));
    m_copies->setValue(options.copies);
    // The blockers are still in scope, so this is the single replan, with every control already
    // set.
    replan();
}

void WizardLayoutPage::replan()
{
    PhotoJobOptions& options = m_wizard.options();
    const QListWidgetItem* item = m_layouts->currentItem();
    const bool custom = item && item->data(Qt::UserRole).toString() == QLatin1String("custom");
    m_custom->setVisible(custom);
    if (custom) {
        options.layout = customLayout(m_custom->frame());
        m_wizard.customInInches() = m_custom->inInches();
    } else if (item) {
        // Dereferenced without a check: every row but the custom one carries a keyword taken from
        // pageLayouts(). With no current item, the options keep their layout.
        options.layout = *layoutNamed(item->data(Qt::UserRole).toString());
    }
    // Another layout has frames of other shapes: every picture starts centred again.
    if (options.layout.name != m_layoutShown) {
        options.framing.clear();
        m_layoutShown = options.layout.name;
        m_page = 0;
    }
    options.placement = PlacementOptions{m_fill->isChecked(), m_turn->isChecked()};
    options.cutGuides = m_cutGuides->isChecked();
    options.captions = static_cast<CaptionChoice>(m_captions->currentIndex());
    options.contactPictures = static_cast<ContactPictures>(m_contactPictures->currentIndex());
    options.copies = m_copies->value();
    m_pictureIndices.clear();
    // plannedDocument refills m_pictureIndices: entry i is the wizard-list index of the document's
    // picture i.
    m_document = m_wizard.plannedDocument(&m_pictureIndices);
    m_resolution->setText(custom && m_document.pages.empty()
                              ? QStringLiteral("No frame of this size fits on the paper within its margins.")
                              : lowResolutionNotice(m_document));
    m_summary->setText(layoutSummary(m_document, options));
    showWhatApplies();
    // With no pages, pageCount() - 1 is -1, and showPage clamps it to 0.
    showPage(std::min(m_page, pageCount() - 1));
    // isComplete depends on the new plan, so the wizard must check Next again.
    Q_EMIT completeChanged();
}

void WizardLayoutPage::showPage(int page)
{
    // Clamped to 0..pageCount() - 1. With no pages, m_page is 0, both buttons are disabled and the
    // label reads "Page 0 of 0".
    m_page = std::max(0, std::min(page, pageCount() - 1));
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(pageCount() == 0 ? 0 : m_page + 1).arg(pageCount()));
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pageCount());
    // The thumbnails of this page before any other still waiting.
    std::vector<int> shown;
    // Guards an empty document, where page 0 does not exist.
    if (m_page < pageCount())
        for (const PdfDraw& draw : m_document.pages[static_cast<size_t>(m_page)].draws)
            shown.push_back(m_pictureIndices[static_cast<size_t>(draw.picture)]);
    // Both get the same list, so their work starts with what is on screen.
    m_wizard.pictures().preferThumbnails(shown);
    m_zoomed->showPage(shown);
    m_preview->setPage(&m_document, m_page, [this](int picture) {
        // A larger decode once there is one, the thumbnail meanwhile.
        const int index = m_pictureIndices[static_cast<size_t>(picture)];
        const QImage& thumbnail = m_wizard.pictures().all()[static_cast<size_t>(index)].thumbnail;
        const QImage larger = m_zoomed->largest(index);
        // A zoomed decode replaces the thumbnail only once it is wider, so an image of width 0 or
        // a narrower one never does.
        return larger.width() > thumbnail.width() ? larger : thumbnail;
    });
}

void WizardLayoutPage::showWhatApplies()
{
    const PhotoJobOptions& options = m_wizard.options();
    const LayoutKind kind = options.layout.kind;
    // A choice offered may say what it does; one not offered says why not.
    const auto offer = [](QWidget* choice, const char* whyNot, const char* whatItDoes = "") {
        // A null whyNot enables the choice, with whatItDoes as its tooltip; any reason disables it
        // and becomes the tooltip.
        choice->setEnabled(!whyNot);
        choice->setToolTip(QString::fromUtf8(whyNot ? whyNot : whatItDoes));
    };
    offer(m_turn, kind == LayoutKind::FullPage       ? "Each full page is turned to its picture."
                  : kind == LayoutKind::ContactSheet ? "A contact sheet shows every picture upright."
                                                     : nullptr);
    // The frame count on the current sheet: with 0 or 1 frames the cut guides are disabled.
    const size_t frames =
        framesOnSheet(options.layout, sheetFor(options.paper, options.landscape, marginsOf(options))).size();
    offer(m_cutGuides, kind == LayoutKind::ContactSheet ? "A contact sheet is not cut apart."
                       : frames <= 1                    ? "One print a page: there is nothing to cut apart."
                                                        : nullptr);
    offer(m_captions, kind == LayoutKind::ContactSheet ? "A contact sheet always names its pictures." : nullptr);
    // The reverse of the others: this choice is enabled only for a contact sheet.
    offer(m_contactPictures,
          kind == LayoutKind::ContactSheet ? nullptr
                                           : "Only a contact sheet is made of small copies; every other layout keeps "
                                             "the files as they are.",
          "Small: each picture made again at 300 dpi of its cell, at quality 90 (the only layout that re-encodes). "
          "Full: the files as they are.");
}

bool WizardLayoutPage::validatePage()
{
    // Kept whether or not this job is finished: the next run starts from them.
    m_wizard.rememberChoices();
    // Always true: Next is already held back by isComplete while the plan has no pages.
    return true;
}

// Next is enabled only while the plan has at least one page.
bool WizardLayoutPage::isComplete() const { return !m_document.pages.empty(); }

} // namespace qm
