/*
 * Shows the wizard's pictures as a list whose rows follow the order of WizardPictures::all(), so a
 * row number is also the picture index. Ticks flow from the list into the pictures' ticked flags;
 * thumbnails flow the other way as they arrive. The page counts as complete once chosen() is
 * non-empty.
 */
#include "photoprint/WizardPicturesPage.h"

#include "photoprint/PhotoPrintingWizard.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

WizardPicturesPage::WizardPicturesPage(PhotoPrintingWizard& wizard) : m_wizard(wizard)
{
    setTitle(QStringLiteral("Pictures"));
    setSubTitle(QStringLiteral("Tick the pictures to print."));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("pictureList"));
    m_list->setIconSize(QSize(64, 64));
    for (const WizardPicture& picture : wizard.pictures().all()) {
        // The name after the last slash, with the path's bytes read as UTF-8 for display.
        const QString name = QString::fromUtf8(picture.path.mid(picture.path.lastIndexOf('/') + 1));
        auto* item = new QListWidgetItem(
            picture.inspected.header ? name : QStringLiteral("%1 \u2014 %2").arg(name, picture.inspected.refusal),
            m_list);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (picture.inspected.header)
            flags |= Qt::ItemIsUserCheckable;
        item->setFlags(flags);
        // Set before the itemChanged connection below, so filling the list writes nothing back to
        // the pictures.
        item->setCheckState(picture.ticked ? Qt::Checked : Qt::Unchecked);
    }
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Each check change, whether from a click or from setAllTicks, updates the picture's flag
        // and makes the wizard ask isComplete again.
        m_wizard.pictures().all()[static_cast<size_t>(m_list->row(item))].ticked = item->checkState() == Qt::Checked;
        Q_EMIT completeChanged();
    });
    connect(&wizard.pictures(), &WizardPictures::thumbnailReady, this, [this](int index) {
        const QImage& thumb = m_wizard.pictures().all()[static_cast<size_t>(index)].thumbnail;
        // A thumbnail that could not be built leaves the row without an icon. Thumbnails of up to
        // 255 pixels are shrunk to fit 64 x 64, keeping their proportions.
        if (!thumb.isNull())
            m_list->item(index)->setIcon(QPixmap::fromImage(thumb.scaled(64, 64, Qt::KeepAspectRatio)));
    });
    auto* selectAll = new QPushButton(QStringLiteral("Select All"), this);
    selectAll->setObjectName(QStringLiteral("selectAll"));
    auto* clearAll = new QPushButton(QStringLiteral("Clear All"), this);
    clearAll->setObjectName(QStringLiteral("clearAll"));
    connect(selectAll, &QPushButton::clicked, this, [this] { setAllTicks(true); });
    connect(clearAll, &QPushButton::clicked, this, [this] { setAllTicks(false); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(selectAll);
    buttons->addWidget(clearAll);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_list);
    column->addLayout(buttons);
}

void WizardPicturesPage::setAllTicks(bool ticked)
{
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->flags() & Qt::ItemIsUserCheckable)
            m_list->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Next stays disabled until at least one usable picture is ticked; chosen builds a fresh vector on
// each call.
bool WizardPicturesPage::isComplete() const { return !m_wizard.pictures().chosen().empty(); }

} // namespace qm
