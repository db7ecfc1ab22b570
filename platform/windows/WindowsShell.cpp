#include "platform/windows/WindowsShell.h"

#include "platform/ViewerCall.h"
#include "platform/windows/CommandLine.h"
#include "platform/windows/OwnerWindow.h"
#include "platform/windows/WidePath.h"

#include <QTimer>
#include <QWidget>

#include <shellapi.h>

#include <cstring>

namespace qm {

namespace {

// The program's paths have '/' between names; a command line handed on as text keeps the
// separators it is given, and not every program reads '/'.
std::wstring systemSeparators(const QByteArray& path)
{
    std::wstring wide = wideText(path);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

const wchar_t* orNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

bool isDrive(const QByteArray& path, qsizetype at)
{
    if (path.size() < at + 2 || path[at + 1] != ':')
        return false;
    const char letter = path[at];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

// ShellExecuteW gives a number above 32 when it started something.
bool started(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result) > 32; }

// Whether the system's picture viewer is there to be called: rundll32 starts whatever it is given
// and fails only afterwards, on its own, when shimgvw.dll lacks the entry point (as some editions
// and Wine do), so the shell's result cannot tell.
bool systemViewerPresent()
{
    static const bool present = WindowsShell::systemLibraryExports(L"shimgvw.dll", "ImageView_FullscreenW") ||
                                WindowsShell::systemLibraryExports(L"shimgvw.dll", "ImageView_Fullscreen");
    return present;
}

void startViewer(const QByteArray& viewer, const QByteArray& picture)
{
    const std::wstring program = systemSeparators(viewer);
    std::wstring commandLine = WindowsShell::viewerCommandLine(viewer, picture);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

void later(QWidget* owner, std::function<void()> call)
{
    if (owner)
        QTimer::singleShot(0, owner, std::move(call));
    else
        QTimer::singleShot(0, std::move(call));
}

} // namespace

void WindowsShell::execute(QWidget* owner, const QString& verb, const QByteArray& file, const QByteArray& parameters,
                           const QByteArray& directory, int showCommand)
{
    const std::optional<QByteArray> picture = viewerCallPicture(file, parameters);
    // The system's viewer is missing from some editions: the program's own shows the picture.
    if (picture && !picture->isEmpty() && !systemViewerPresent()) {
        startViewer(m_viewerProgram, *picture);
        return;
    }
    const std::wstring shellParameters =
        picture ? wideText(PictureViewerParameters) + systemSeparators(*picture) : wideText(parameters);
    const HINSTANCE result = ShellExecuteW(ownerWindow(owner), verb.toStdWString().c_str(), wideText(file).c_str(),
                                           orNull(shellParameters), orNull(systemSeparators(directory)), showCommand);
    if (!started(result) && picture && !picture->isEmpty())
        startViewer(m_viewerProgram, *picture);
}

void WindowsShell::openDocument(QWidget* owner, const QByteArray& address, std::function<void()> nothingOpened)
{
    if (!started(ShellExecuteW(ownerWindow(owner), L"open", shellTarget(address).c_str(), nullptr, nullptr, SW_SHOW)))
        later(owner, std::move(nothingOpened));
}

std::wstring WindowsShell::shellTarget(const QByteArray& address)
{
    if (address.left(7).compare("file://", Qt::CaseInsensitive) != 0)
        return wideText(address);
    QByteArray path = QByteArray::fromPercentEncoding(address.mid(7));
    if (path.startsWith("localhost/"))
        path.remove(0, 9);
    if (path.startsWith('/') && isDrive(path, 1))
        path.remove(0, 1); // file:///C:/...
    else if (!isDrive(path, 0) && !path.startsWith('/'))
        path.prepend("//"); // file://server/share/...: a share on that server
    return systemSeparators(path);
}

std::wstring WindowsShell::viewerCommandLine(const QByteArray& viewer, const QByteArray& picture)
{
    return quotedArgument(systemSeparators(viewer)) + L' ' + quotedArgument(systemSeparators(picture));
}

// Read with the library mapped as an image resource: nothing of it runs, and the mapping is never the
// module a later load of the same library would be handed.
bool WindowsShell::systemLibraryExports(const wchar_t* library, const char* function)
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    const std::wstring path = std::wstring(folder, length) + L"\\" + library;
    const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return false;
    // The handle of a resource mapping carries flags in its low bits.
    const auto* base = reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(module) & ~ULONG_PTR(3));
    bool found = false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (dos->e_magic == IMAGE_DOS_SIGNATURE && nt->Signature == IMAGE_NT_SIGNATURE &&
        nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR_MAGIC) {
        const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
        if (directory.VirtualAddress != 0 && directory.Size != 0) {
            const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
            const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
            for (DWORD i = 0; i < exports->NumberOfNames && !found; ++i)
                found = std::strcmp(reinterpret_cast<const char*>(base + names[i]), function) == 0;
        }
    }
    FreeLibrary(module);
    return found;
}

} // namespace qm
