#pragma once
// The shell's "open": of a program with parameters, a web address or a file. Returns at once;
// execute's caller looks at no result, openDocument's hears when nothing could open it.
#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

namespace qm {

inline constexpr int SW_SHOW = 5;

// The system picture viewer is asked for by "open" of this program with these parameters followed by
// the picture's path.
inline constexpr char PictureViewerProgram[] = "rundll32.exe";
inline constexpr char PictureViewerParameters[] = "shimgvw.dll, ImageView_Fullscreen ";

class Shell {
public:
    virtual ~Shell() = default;
    virtual void execute(QWidget* owner, const QString& verb, const QByteArray& file, const QByteArray& parameters,
                         const QByteArray& directory, int showCommand) = 0;
    // "open" of a document or address with the desktop's program for it. When no program takes it,
    // nothingOpened is called later on this thread, unless owner is gone by then.
    virtual void openDocument(QWidget* owner, const QByteArray& address, std::function<void()> nothingOpened) = 0;
};

} // namespace qm
