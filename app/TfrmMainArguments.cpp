// Start-up arguments: a folder to open, or pictures whose folder opens and which go into the list,
// as a file manager's "Open with" passes them.
#include "app/StatusText.h"
#include "app/TfrmMain.h"
#include "convert/ConversionList.h"
#include "grid/TrkView.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace qm {

namespace {

// The existing path made absolute, links resolved, as bytes; "" when it does not exist.
QByteArray canonical(const QByteArray& path)
{
    char* resolved = ::realpath(path.constData(), nullptr);
    const QByteArray result = resolved ? QByteArray(resolved) : QByteArray();
    std::free(resolved);
    return result;
}

bool isFolder(const QByteArray& path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

void TfrmMain::openFromArguments(const std::vector<QByteArray>& arguments)
{
    if (arguments.empty())
        return;
    const QByteArray first = canonical(arguments.front());
    if (first.isEmpty())
        return;
    if (isFolder(first)) {
        openChosenFolder(first);
        setStatusText(openedStatusText(viewMain->ItemList.count()));
        return;
    }
    const int slash = static_cast<int>(first.lastIndexOf('/'));
    openChosenFolder(slash == 0 ? QByteArray("/") : first.left(slash));
    setStatusText(openedStatusText(viewMain->ItemList.count()));
    for (const QByteArray& argument : arguments) {
        const QByteArray path = canonical(argument);
        if (!path.isEmpty() && !isFolder(path) && !m_conversionList->isListed(path))
            m_conversionList->insertPath(-1, path);
    }
}

} // namespace qm
