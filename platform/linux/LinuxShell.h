#pragma once
// "open" on Linux: the system picture viewer call starts the program's own full-screen viewer in a
// process of its own, without a shell and with the path as one argument; addresses and files go to
// the desktop's default handler.
#include "platform/Shell.h"

namespace qm {

class LinuxShell : public Shell {
public:
    // viewerProgram: the full path of the picture viewer executable.
    explicit LinuxShell(QByteArray viewerProgram) : m_viewerProgram(std::move(viewerProgram)) {}
    void execute(QWidget* owner, const QString& verb, const QByteArray& file, const QByteArray& parameters,
                 const QByteArray& directory, int showCommand) override;
    void openDocument(QWidget* owner, const QByteArray& address, std::function<void()> nothingOpened) override;

private:
    QByteArray m_viewerProgram;
};

// Starts program with one argument, detached, without a shell. False when it could not be started.
bool spawnDetached(const QByteArray& program, const QByteArray& argument);

} // namespace qm
