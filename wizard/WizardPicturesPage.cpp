#include "wizard/WizardPicturesPage.h"

#include "wizard/PhotoPrintingWizard.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int IconEdge = 64;

} // namespace

WizardPicturesPage::WizardPicturesPage(PhotoPrintingWizard& wizard) : m_wizard(wizard)
{
    setTitle(QStringLiteral("Pictures"));
    setSubTitle(QStringLiteral("Tick the pictures to print."));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("pictureList"));
    m_list->setIconSize(QSize(IconEdge, IconEdge));
    m_list->setUniformItemSizes(true); // rows of one height: no measuring of thousands of rows
    // Until its thumbnail comes, each row holds an empty one of the same size, so rows never move.
    QPixmap empty(IconEdge, IconEdge);
    empty.fill(Qt::transparent);
    const QIcon placeholder(empty);
    const std::vector<WizardPicture>& pictures = wizard.pictures().all();
    for (size_t i = 0; i < pictures.size(); ++i) {
        new QListWidgetItem(m_list);
        showRow(static_cast<int>(i));
        m_list->item(static_cast<int>(i))->setIcon(placeholder);
    }
    // A row is ticked, or says why it cannot be, once its picture's header is read.
    connect(&wizard.pictures(), &WizardPictures::inspected, this, [this](int index) {
        {
            const QSignalBlocker quiet(m_list); // the tick is the header's, not the user's
            showRow(index);
        }
        Q_EMIT completeChanged();
    });
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        m_wizard.pictures().setTicked(m_list->row(item), item->checkState() == Qt::Checked);
        Q_EMIT completeChanged();
    });
    connect(&wizard.pictures(), &WizardPictures::thumbnailReady, this, [this](int index) {
        const QImage& thumb = m_wizard.pictures().all()[static_cast<size_t>(index)].thumbnail;
        if (!thumb.isNull()) {
            const QSignalBlocker quiet(m_list); // an icon is no change of tick
            // Centred on a square, so the names line up whatever the picture's shape.
            const QImage scaled = thumb.scaled(IconEdge, IconEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPixmap square(IconEdge, IconEdge);
            square.fill(Qt::transparent);
            QPainter(&square).drawImage((IconEdge - scaled.width()) / 2, (IconEdge - scaled.height()) / 2, scaled);
            m_list->item(index)->setIcon(square);
        }
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { preferRowsInView(); });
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

void WizardPicturesPage::showRow(int index)
{
    const WizardPicture& picture = m_wizard.pictures().all()[static_cast<size_t>(index)];
    const QString name = QString::fromUtf8(picture.path.mid(picture.path.lastIndexOf('/') + 1));
    const bool refused = picture.inspectedYet && !picture.inspected.header;
    QListWidgetItem* item = m_list->item(index);
    item->setText(refused ? QStringLiteral("%1 \u2014 %2").arg(name, picture.inspected.refusal) : name);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (picture.inspected.header)
        flags |= Qt::ItemIsUserCheckable;
    item->setFlags(flags);
    item->setCheckState(picture.ticked && !refused ? Qt::Checked : Qt::Unchecked);
}

void WizardPicturesPage::showEvent(QShowEvent* event)
{
    QWizardPage::showEvent(event);
    preferRowsInView();
}

void WizardPicturesPage::preferRowsInView()
{
    const QRect view = m_list->viewport()->rect();
    const QModelIndex top = m_list->indexAt(view.topLeft());
    if (!top.isValid())
        return;
    const QModelIndex bottom = m_list->indexAt(view.bottomLeft());
    const int last = bottom.isValid() ? bottom.row() : m_list->count() - 1;
    std::vector<int> rows;
    for (int row = top.row(); row <= last; ++row)
        rows.push_back(row);
    m_wizard.pictures().preferThumbnails(rows);
}

void WizardPicturesPage::setAllTicks(bool ticked)
{
    // One pass over the rows and one word to the wizard, however many rows change.
    {
        const QSignalBlocker quiet(m_list);
        const Qt::CheckState state = ticked ? Qt::Checked : Qt::Unchecked;
        for (int row = 0; row < m_list->count(); ++row) {
            if (!m_wizard.pictures().tickable(row))
                continue;
            m_list->item(row)->setCheckState(state);
            m_wizard.pictures().setTicked(row, ticked);
        }
    }
    m_list->viewport()->update();
    Q_EMIT completeChanged();
}

bool WizardPicturesPage::isComplete() const
{
    return m_wizard.pictures().allInspected() && m_wizard.pictures().chosenCount() > 0;
}

bool WizardPicturesPage::validatePage()
{
    // The pages are planned from every picture's header: the few still being read are waited for.
    m_wizard.pictures().finishInspection();
    return true;
}

} // namespace qm
