#include "balloon/TBalloon.h"

#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace qm {

namespace {

QFont tipFont(bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11); // 8 points at 96 dots per inch
    font.setBold(bold);
    return font;
}

} // namespace

QPixmap balloonIcon(int type)
{
    const char* name = type == blnError     ? ":/balloon/ERROR.bmp"
                       : type == blnWarning ? ":/balloon/WARNING.bmp"
                                            : ":/balloon/INFO.bmp";
    const QImage image(QString::fromLatin1(name));
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, image.height() - 1), Qt::MaskInColor)));
    return pixmap;
}

// A tool-tip window: no taskbar entry, above other windows, and the window system never hands it the
// keyboard focus, so the main window keeps it.
TBalloon::TBalloon()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(tipFont(false));
    m_title = new QLabel(this);
    m_title->setFont(tipFont(true));
    m_text = new QLabel(this);
    m_icon = new QLabel(this);
    for (QLabel* label : {m_title, m_text}) {
        label->setTextFormat(Qt::PlainText);
        label->setMargin(0);
    }
    // A click on a label or the icon closes the tip as a click on its background does.
    for (QLabel* label : {m_title, m_text, m_icon})
        label->installEventFilter(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::close);
}

void TBalloon::showAt(QPoint anchor, TBalloonPosition placement, const QString& title, const QString& text,
                      TBalloonType type, int durationSeconds)
{
    m_placement = placement;
    m_title->setText(title);
    m_title->adjustSize();
    m_text->setText(text);
    m_text->adjustSize();
    m_icon->setPixmap(balloonIcon(type));
    m_icon->resize(16, 16);
    const BalloonLayout layout = layOutBalloon(m_title->size(), m_text->size(), placement);
    m_title->move(layout.title);
    m_text->move(layout.text);
    m_icon->move(layout.icon);
    setFixedSize(layout.window);
    move(balloonWindowPosition(anchor, layout.window, placement));
    const QRegion shape = balloonRegion(layout.window, placement);
    setMask(shape);
    m_outline = innerOutline(shape);
    show();
    if (durationSeconds > 0) {
        // A duration past what the timer's milliseconds can hold (about 24 days) waits as long as it can.
        m_timer.setInterval(static_cast<int>(
            std::min<qint64>(static_cast<qint64>(durationSeconds) * 1000, std::numeric_limits<int>::max())));
        m_timer.start();
    }
}

void TBalloon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const QRect& r : m_outline)
        painter.fillRect(r, Qt::black);
}

void TBalloon::mousePressEvent(QMouseEvent*) { close(); }

bool TBalloon::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TBalloon::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Back on top whenever activation changes; never stays minimized.
    if (event->type() == QEvent::ActivationChange)
        raise();
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

void TBalloon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    raise();
}

} // namespace qm
