/*
 * Wraps a list widget so that each row holds a path's raw bytes under a user data role beside its
 * shown text. Reads go through pathAt, so only rows made by insertPath or SwapRows carry a path
 * the other methods can see.
 */
#include "convert/ConversionList.h"
#include "platform/PathText.h"

#include <QListWidget>

namespace qm {

namespace {

constexpr int PathRole = Qt::UserRole;

// Sets both at once, so a row's shown text and stored bytes always describe the same path.
void setRowPath(QListWidgetItem& item, const QByteArray& path)
{
    item.setText(shownPath(path));
    item.setData(PathRole, path);
}

} // namespace

int ConversionList::count() const { return m_list.count(); }

QByteArray ConversionList::pathAt(int row) const
{
    const QListWidgetItem* item = m_list.item(row);
    // A row out of range gives an empty path.
    return item ? item->data(PathRole).toByteArray() : QByteArray();
}

QList<QByteArray> ConversionList::paths() const
{
    QList<QByteArray> result;
    for (int row = 0; row < m_list.count(); ++row)
        result.append(pathAt(row));
    return result;
}

int ConversionList::FirstSelectedRow() const
{
    for (int row = 0; row < m_list.count(); ++row) {
        if (m_list.item(row)->isSelected())
            return row;
    }
    return -1;
}

bool ConversionList::isListed(const QByteArray& path) const
{
    for (int row = 0; row < m_list.count(); ++row) {
        if (samePathText(pathAt(row), path))
            return true;
    }
    return false;
}

void ConversionList::insertPath(int row, const QByteArray& path)
{
    auto* item = new QListWidgetItem;
    setRowPath(*item, path);
    // The list widget takes ownership of the new item.
    m_list.insertItem(row < 0 ? m_list.count() : row, item);
}

// takeItem hands the item back to the caller, so it is deleted here; an out-of-range row gives
// null, and nothing happens.
void ConversionList::removeRow(int row) { delete m_list.takeItem(row); }

void ConversionList::clear() { m_list.clear(); }

int ConversionList::rowAtPoint(QPoint point) const
{
    // Points outside the viewport get -1 before any item lookup.
    if (!m_list.viewport()->rect().contains(point))
        return -1;
    const QListWidgetItem* item = m_list.itemAt(point);
    return item ? m_list.row(item) : -1;
}

void ConversionList::SwapRows(int a, int b)
{
    QListWidgetItem* first = m_list.item(a);
    QListWidgetItem* second = m_list.item(b);
    if (!first || !second)
        return;
    m_list.setUpdatesEnabled(false);
    // Both paths are read before either row is rewritten, else the second write would copy the
    // first's new path. The items themselves stay in place, which is why the selection does not
    // move.
    const QByteArray pathA = pathAt(a), pathB = pathAt(b);
    setRowPath(*first, pathB);
    setRowPath(*second, pathA);
    m_list.setUpdatesEnabled(true);
}

void ConversionList::selectOnly(int row)
{
    m_list.clearSelection();
    if (QListWidgetItem* item = m_list.item(row)) {
        item->setSelected(true);
        m_list.setCurrentItem(item);
    }
}

} // namespace qm
