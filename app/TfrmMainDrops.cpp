// Drops from a file manager: a folder dropped on the grid opens as with "Open...", pictures dropped
// on the conversion list go to its end in the order given, and what is not a JPEG is named once.
#include "app/DroppedFiles.h"
#include "app/ErrorBoundary.h"
#include "app/StatusText.h"
#include "app/TfrmMain.h"
#include "convert/ConversionList.h"
#include "grid/TrkView.h"
#include "platform/MessageBoxes.h"
#include "platform/PrintableText.h"

#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QTimer>

namespace qm {

bool TfrmMain::fileManagerDropEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    // The grid's own drag onto the list goes its own way.
    if (drop->source() == viewMain || !drop->mimeData()->hasUrls())
        return false;
    const bool onGrid = watched == viewMain->viewport();
    if (type == QEvent::DragEnter) {
        // Asked once a drag: the list takes any files (and names what it leaves out), the grid a folder.
        m_fileDropWanted = !onGrid || !sortDroppedFiles(drop->mimeData()->urls()).folders.empty();
    }
    if (!m_fileDropWanted) {
        drop->ignore();
        return true;
    }
    // A copy, whatever the file manager proposes: the files stay where they are.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type != QEvent::Drop)
        return true;
    const DroppedFiles dropped = sortDroppedFiles(drop->mimeData()->urls());
    if (!onGrid) {
        guarded(m_services.messages, [this, &dropped] { dropPictures(dropped); })();
        return true;
    }
    // Opened once the drop has ended, as the scan lets waiting events through and the file manager
    // waits for the drop's answer.
    if (!dropped.folders.empty())
        QTimer::singleShot(0, this, guarded(m_services.messages, [this, folder = dropped.folders.front()] {
                               openChosenFolder(folder);
                               setStatusText(openedStatusText(viewMain->ItemList.count()));
                           }));
    return true;
}

void TfrmMain::dropPictures(const DroppedFiles& dropped)
{
    for (const QByteArray& path : dropped.pictures)
        if (!m_conversionList->isListed(path))
            m_conversionList->insertPath(-1, path);
    std::vector<QString> leftOut;
    for (const QByteArray& folder : dropped.folders)
        leftOut.push_back(printableText(folder));
    leftOut.insert(leftOut.end(), dropped.others.begin(), dropped.others.end());
    if (leftOut.empty())
        return;
    // Once the drop has ended: the file manager waits for its answer meanwhile.
    QTimer::singleShot(0, this, [this, text = leftOutMessage(leftOut)] { m_services.messages.showMessage(text); });
}

} // namespace qm
