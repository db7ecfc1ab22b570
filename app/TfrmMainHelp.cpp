// "&Help": the help page in the desktop's browser, and a word when there is none to show it.
#include "app/HelpPage.h"
#include "app/TfrmMain.h"
#include "platform/FileAddress.h"
#include "platform/MessageBoxes.h"
#include "platform/PathText.h"
#include "platform/Shell.h"

namespace qm {

void TfrmMain::Button6Click()
{
    m_services.shell.openDocument(this, HelpAddress, [this] {
        const QString page = shownPath(filePathOfAddress(HelpAddress).toUtf8());
        m_services.messages.showMessage(
            QStringLiteral("No program was found to show the help page: this computer seems to have no web browser. "
                           "The help page is the file %1")
                .arg(page));
    });
}

} // namespace qm
