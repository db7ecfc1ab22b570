#include "app/FrameCentring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace qm {

namespace {

void centre(QWidget& window)
{
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        QRect placed = window.frameGeometry();
        placed.moveCenter(primary->availableGeometry().center());
        window.move(placed.topLeft()); // a top-level window's position is its frame's
    }
}

// Waits for the first event after which the window has a frame, centres once more and goes.
class CentreWhenFramed : public QObject {
public:
    explicit CentreWhenFramed(QWidget& window) : QObject(&window), m_window(window) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Expose) &&
            m_window.frameGeometry() != m_window.geometry()) {
            m_window.removeEventFilter(this);
            centre(m_window);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& m_window;
};

} // namespace

void centreOnScreenWithFrame(QWidget& window)
{
    centre(window);
    window.installEventFilter(new CentreWhenFramed(window));
}

} // namespace qm
