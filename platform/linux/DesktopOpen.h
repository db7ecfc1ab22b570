#pragma once
// Opens a document or address with the desktop's program for it (xdg-open, or Qt's own launcher
// where xdg-open is missing) and hears whether one took it: xdg-open is watched from a process of
// its own, so the program it starts never depends on ours and is never waited for.
#include <QByteArray>

#include <functional>

class QWidget;

namespace qm {

// nothingOpened is called on this thread when nothing could open the address: no launcher, or the
// launcher gave up within a few seconds. Not after owner (when given) is gone.
void openWithDesktop(QWidget* owner, const QByteArray& address, std::function<void()> nothingOpened);

// Starts program with one argument from a watcher process of its own, no shell between; the read
// end of a pipe on which the watcher writes the program's exit code (0 when a signal ended it) as
// one byte, or -1 when nothing could be started.
int startWatched(const QByteArray& program, const QByteArray& argument);

} // namespace qm
