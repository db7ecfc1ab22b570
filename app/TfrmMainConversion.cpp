// The conversion list's handlers: drag and drop from the grid, Add, Add All, Remove, Clear All,
// Up, Down and Preview.
#include "app/ErrorBoundary.h"
#include "app/TfrmMain.h"
#include "catalogue/FolderPaths.h"
#include "convert/ConversionList.h"
#include "grid/TrkView.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "platform/Shell.h"

#include <QDropEvent>
#include <QListWidget>
#include <QMouseEvent>

namespace qm {

// Builds the full path of the catalogue entry at catalogueIndex inside LastFolder. at() throws for
// an index outside ThumbList, and the guarded callers report that error.
QByteArray TfrmMain::listPathOf(qint64 catalogueIndex) const
{
    return pathInFolder(LastFolder, ThumbList.at(static_cast<size_t>(catalogueIndex))->FileName);
}

bool TfrmMain::conversionListEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (ListBox2DragOver(drag->source()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Returning true keeps the list from handling the drag itself, so only drags the grid
        // starts can be accepted.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        guarded(m_services.messages, [this, drop] { ListBox2DragDrop(drop->source(), drop->position().toPoint()); })();
        drop->acceptProposedAction();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // After the first click has selected the row; the list box goes on with its own handling.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            guarded(m_services.messages, [this] { ListBox2DblClick(); })();
        return false;
    default:
        return false;
    }
}

// Drags from another program report no source, so only a drag started by the grid is taken.
bool TfrmMain::ListBox2DragOver(QObject* source) const { return source == viewMain; }

void TfrmMain::ListBox2DragDrop(QObject* source, QPoint point)
{
    if (!ListBox2DragOver(source))
        return;
    // The count and the target row are read anew for every path: each insertion moves the rows.
    for (int i = 0; i < viewMain->SelectionList.count(); ++i) {
        const QByteArray path = listPathOf(viewMain->SelectionList.at(i));
        if (m_conversionList->isListed(path))
            continue;
        m_conversionList->insertPath(m_conversionList->rowAtPoint(point), path);
    }
}

void TfrmMain::Button1Click()
{
    if (viewMain->SelectionList.isEmpty()) {
        m_services.messages.showMessage(QStringLiteral("Please select at least one image from the upper box"));
        return;
    }
    const int selected = m_conversionList->FirstSelectedRow();
    // With no row selected, the pictures go in at row 0. Paths already in the list are skipped, so
    // repeating Add adds nothing.
    const int target = selected < 0 ? 0 : selected;
    for (int i = 0; i < viewMain->SelectionList.count(); ++i) {
        const QByteArray path = listPathOf(viewMain->SelectionList.at(i));
        if (!m_conversionList->isListed(path))
            m_conversionList->insertPath(target, path);
    }
}

void TfrmMain::AddAll1Click()
{
    // Walks the grid backward and inserts each picture at row 0, so for A, B, C the list ends with
    // A, B, C on top, in the grid's order.
    for (int n = viewMain->ItemList.count() - 1; n >= 0; --n) {
        const QByteArray path = listPathOf(viewMain->ItemList.at(n));
        if (!m_conversionList->isListed(path))
            m_conversionList->insertPath(0, path);
    }
}

void TfrmMain::Button2Click()
{
    const int row = m_conversionList->FirstSelectedRow();
    if (row < 0) {
        m_services.messages.showMessage(QStringLiteral("No item is selected in the bottom box."));
        return;
    }
    if (row < m_conversionList->count())
        m_conversionList->removeRow(row);
}

void TfrmMain::ClearAll1Click() { m_conversionList->clear(); }

void TfrmMain::Button3Click()
{
    const int row = m_conversionList->FirstSelectedRow();
    // With row 0 or no selection, nothing moves. After the swap the moved row is selected again,
    // so repeated clicks keep moving the same picture.
    if (row <= 0)
        return;
    m_conversionList->SwapRows(row, row - 1);
    m_conversionList->selectOnly(row - 1);
}

void TfrmMain::Button4Click()
{
    const int row = m_conversionList->FirstSelectedRow();
    // With no selection or the last row selected, nothing moves; otherwise the swap and
    // reselection mirror Up.
    if (row < 0 || row == m_conversionList->count() - 1)
        return;
    m_conversionList->SwapRows(row, row + 1);
    m_conversionList->selectOnly(row + 1);
}

void TfrmMain::ListBox2DblClick()
{
    const int row = m_conversionList->FirstSelectedRow();
    if (row < 0 || row >= m_conversionList->count())
        return;
    const QByteArray path = m_conversionList->pathAt(row);
    // A listed file removed from disk since it was added is skipped without a message.
    if (!fileExists(path))
        return;
    // The viewer's parameters come first and the path goes last, in its short form.
    m_services.shell.execute(this, QStringLiteral("open"), PictureViewerProgram,
                             PictureViewerParameters + ShortPath(path), QByteArray(), SW_SHOW);
}

} // namespace qm
