#pragma once
// "open" on Windows: through the shell itself. When the shell cannot start the system picture
// viewer, the program's own full-screen viewer shows the picture, started without a shell with
// the path as one argument; openDocument hears when no program takes the document.
#include "platform/Shell.h"

#include <string>

namespace qm {

class WindowsShell : public Shell {
public:
    // viewerProgram: the full path of the program's own picture viewer executable.
    explicit WindowsShell(QByteArray viewerProgram) : m_viewerProgram(std::move(viewerProgram)) {}
    void execute(QWidget* owner, const QString& verb, const QByteArray& file, const QByteArray& parameters,
                 const QByteArray& directory, int showCommand) override;
    void openDocument(QWidget* owner, const QByteArray& address, std::function<void()> nothingOpened) override;

    // What the shell opens for address: a "file:" address as the local or shared path it names
    // (decoded, with the system's separators), anything else as it is.
    static std::wstring shellTarget(const QByteArray& address);
    // The command line that starts viewer with picture as its one argument.
    static std::wstring viewerCommandLine(const QByteArray& viewer, const QByteArray& picture);
    // Whether a library of the system's folder exports the function, found in its export table
    // without running any of it.
    static bool systemLibraryExports(const wchar_t* library, const char* function);

private:
    QByteArray m_viewerProgram;
};

} // namespace qm
