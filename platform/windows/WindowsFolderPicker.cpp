#include "platform/windows/WindowsFolderPicker.h"

#include "platform/windows/OwnerWindow.h"

#include <QDir>

#include <objbase.h>
#include <shlobj.h>

namespace qm {

namespace {

// The longest path the system gives back, with its closing zero.
constexpr DWORD LongPathLength = 32768;

// Selects the start folder, whose text data points to, once the dialog is up.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM data)
{
    if (message == BFFM_INITIALIZED)
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

// The new dialog style needs the calling thread in a single-threaded apartment; Qt has normally
// made it one already, and a call that finds it so only counts once more.
class Apartment {
public:
    Apartment() : m_entered(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~Apartment()
    {
        if (m_entered)
            CoUninitialize();
    }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;

private:
    bool m_entered;
};

} // namespace

unsigned WindowsFolderPicker::browseFlags(bool newFolderButton)
{
    unsigned flags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    if (!newFolderButton)
        flags |= BIF_NONEWFOLDERBUTTON;
    return flags;
}

std::wstring WindowsFolderPicker::browserPath(const QString& folder)
{
    QString path = QDir::toNativeSeparators(folder);
    if (path.size() == 2 && path[1] == QLatin1Char(':'))
        path += QLatin1Char('\\');
    return path.toStdWString();
}

QString WindowsFolderPicker::pickFolder(const QString& title, const QString& startFolder, bool newFolderButton)
{
    const Apartment apartment;
    const std::wstring instruction = title.toStdWString();
    const std::wstring start = browserPath(startFolder);
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = ownerWindow(m_owner);
    info.pszDisplayName = displayName;
    info.lpszTitle = instruction.c_str();
    info.ulFlags = browseFlags(newFolderButton);
    if (!start.empty()) {
        info.lpfn = BrowseCallback;
        info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    }
    const PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
    if (!item)
        return {};
    std::wstring path(LongPathLength, L'\0');
    QString chosen;
    if (SHGetPathFromIDListEx(item, path.data(), LongPathLength, GPFIDL_DEFAULT))
        chosen = QDir::fromNativeSeparators(QString::fromWCharArray(path.c_str()));
    CoTaskMemFree(item);
    return chosen;
}

} // namespace qm
