#pragma once
// One balloon tip window: borderless, above other windows, shaped as a rounded body with an arrow,
// showing an icon, a bold title and a text. It never takes the keyboard focus, and it closes itself
// when clicked or when its time is up.
#include "balloon/BalloonGeometry.h"

#include <QTimer>
#include <QWidget>

class QLabel;

namespace qm {

class TBalloon : public QWidget {
    Q_OBJECT
public:
    TBalloon();

    // Lays the tip out for the anchor and shows it without activating it; with a duration above 0
    // it closes itself that many seconds later.
    void showAt(QPoint anchor, TBalloonPosition placement, const QString& title, const QString& text, TBalloonType type,
                int durationSeconds);

    QLabel* titleLabel() const { return m_title; }
    QLabel* textLabel() const { return m_text; }
    QLabel* iconLabel() const { return m_icon; }
    QTimer& timer() { return m_timer; }
    TBalloonPosition placement() const { return m_placement; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_text;
    QLabel* m_icon;
    QTimer m_timer;
    TBalloonPosition m_placement = blnArrowTopLeft;
    QRegion m_outline;
};

// The icon of a type, its bottom-left pixel's colour left out; "INFO" for any other value.
QPixmap balloonIcon(int type);

} // namespace qm
