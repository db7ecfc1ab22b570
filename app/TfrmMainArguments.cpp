// Start-up arguments: a folder to open, or pictures whose folder opens and which go into the list,
// as a file manager's "Open with" passes them.
#include "app/DroppedFiles.h"
#include "app/StatusText.h"
#include "app/TfrmMain.h"
#include "catalogue/FolderPaths.h"
#include "convert/ConversionList.h"
#include "grid/TrkView.h"
#include "platform/PathQueries.h"

namespace qm {

void TfrmMain::openFromArguments(const std::vector<QByteArray>& arguments)
{
    if (arguments.empty())
        return;
    const QByteArray first = canonicalPath(arguments.front());
    if (first.isEmpty())
        return;
    if (isFolder(first)) {
        openChosenFolder(first);
        setStatusText(openedStatusText(viewMain->ItemList.count()));
        return;
    }
    openChosenFolder(folderOfFile(first));
    setStatusText(openedStatusText(viewMain->ItemList.count()));
    for (const QByteArray& argument : arguments) {
        const QByteArray path = canonicalPath(argument);
        if (!path.isEmpty() && !isFolder(path) && !m_conversionList->isListed(path))
            m_conversionList->insertPath(-1, path);
    }
}

} // namespace qm
