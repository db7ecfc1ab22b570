// quillmere-viewer PATH: shows one picture full screen. Started by Quillmere's Preview command with the
// picture's path as its only argument, which is taken as a path whatever it looks like.
#include "app/PictureViewer.h"
#include "platform/ProgramArguments.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    const std::vector<QByteArray> arguments = qm::programArguments(argc, argv);
    if (arguments.size() != 2)
        return 2;
    const QByteArray path = arguments[1];
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() * screen->devicePixelRatio() : QSize();
    qm::PictureViewer viewer(qm::loadPictureForScreen(path, size), QString::fromUtf8(path));
    // The full screen's size as well, for window managers (or none) that ignore the full-screen state.
    if (screen)
        viewer.setGeometry(screen->geometry());
    viewer.showFullScreen();
    return app.exec();
}
