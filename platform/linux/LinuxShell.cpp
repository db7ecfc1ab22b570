#include "platform/linux/LinuxShell.h"

#include "platform/ViewerCall.h"
#include "platform/linux/DesktopOpen.h"

#include <QDesktopServices>
#include <QUrl>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qm {

void LinuxShell::execute(QWidget*, const QString& verb, const QByteArray& file, const QByteArray& parameters,
                         const QByteArray&, int)
{
    if (verb != QLatin1String("open"))
        return;
    // A viewer call without a picture opens nothing: its command line is no address either.
    if (const std::optional<QByteArray> picture = viewerCallPicture(file, parameters)) {
        if (!picture->isEmpty())
            spawnDetached(m_viewerProgram, *picture);
        return;
    }
    const QUrl url = QUrl::fromUserInput(QString::fromUtf8(file));
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void LinuxShell::openDocument(QWidget* owner, const QByteArray& address, std::function<void()> nothingOpened)
{
    openWithDesktop(owner, address, std::move(nothingOpened));
}

bool spawnDetached(const QByteArray& program, const QByteArray& argument)
{
    // Forked twice so that the program is adopted by init and leaves no zombie behind. Between fork
    // and exec only async-signal-safe calls: the worker thread may hold any lock at this moment.
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument.constData()), nullptr};
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execve(argv[0], argv, environ);
            _exit(127);
        }
        _exit(grandchild > 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace qm
