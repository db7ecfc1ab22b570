#include "platform/linux/DesktopOpen.h"

#include <QDesktopServices>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qm {

namespace {

// A launcher that has not given up by then has handed the document to a program, which may run
// for hours and end as it likes.
constexpr int LauncherVerdictMs = 10000;

void later(QWidget* owner, std::function<void()> call)
{
    if (owner)
        QTimer::singleShot(0, owner, std::move(call));
    else
        QTimer::singleShot(0, std::move(call));
}

// Reads the watcher's one byte; lives as a child of the owner, so the owner's end ends the watch.
class LauncherWatch : public QObject {
public:
    LauncherWatch(int fd, QWidget* owner, std::function<void()> nothingOpened)
        : QObject(owner), m_fd(fd), m_notifier(fd, QSocketNotifier::Read, this),
          m_nothingOpened(std::move(nothingOpened))
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] {
            unsigned char code = 0;
            const bool failed = ::read(m_fd, &code, 1) == 1 && code != 0;
            end();
            if (failed)
                m_nothingOpened();
        });
        m_limit.setSingleShot(true);
        connect(&m_limit, &QTimer::timeout, this, &LauncherWatch::end);
        m_limit.start(LauncherVerdictMs);
    }
    ~LauncherWatch() override { ::close(m_fd); }

private:
    void end()
    {
        m_notifier.setEnabled(false);
        m_limit.stop();
        deleteLater();
    }

    int m_fd;
    QSocketNotifier m_notifier;
    QTimer m_limit;
    std::function<void()> m_nothingOpened;
};

} // namespace

int startWatched(const QByteArray& program, const QByteArray& argument)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument.constData()), nullptr};
    // Forked twice so the watcher is adopted by init and outlives us if need be. Between fork and
    // exec only async-signal-safe calls: another thread may hold any lock at this moment.
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return -1;
    }
    if (child == 0) {
        ::setsid();
        const pid_t watcher = ::fork();
        if (watcher != 0)
            ::_exit(watcher > 0 ? 0 : 1);
        // Our end gone makes the write fail, not kill the watcher; the launcher's end is waited
        // for here, by no inherited handler.
        struct sigaction plain {};
        plain.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &plain, nullptr);
        plain.sa_handler = SIG_DFL;
        ::sigaction(SIGCHLD, &plain, nullptr);
        const pid_t launcher = ::fork();
        if (launcher == 0) {
            ::execve(argv[0], argv, environ);
            ::_exit(127);
        }
        int status = 0;
        unsigned char code = 127;
        if (launcher > 0 && ::waitpid(launcher, &status, 0) == launcher)
            code = WIFEXITED(status) ? static_cast<unsigned char>(WEXITSTATUS(status)) : 0;
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &code, 1);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ::close(pipeEnds[0]);
        return -1;
    }
    return pipeEnds[0];
}

void openWithDesktop(QWidget* owner, const QByteArray& address, std::function<void()> nothingOpened)
{
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromEncoded(address)))
            later(owner, std::move(nothingOpened));
        return;
    }
    const int fd = startWatched(QFile::encodeName(launcher), address);
    if (fd < 0) {
        later(owner, std::move(nothingOpened));
        return;
    }
    new LauncherWatch(fd, owner, std::move(nothingOpened));
}

} // namespace qm
