#pragma once
// Shows balloon tips that point at a control, from its settings. Each ShowTip adds a tip window of
// its own; the tips still open are destroyed with the control's owner.
#include "balloon/BalloonGeometry.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <vector>

class QWidget;

namespace qm {

class TBalloon;

class TBalloonControl : public QObject {
public:
    explicit TBalloonControl(QObject* owner);
    ~TBalloonControl() override;

    QStringList Text; // the lines of the tip's text
    QString Title;
    int Duration = 0; // seconds until a tip closes itself; 0: never
    TBalloonHoriz Horizontal = blnLeft;
    TBalloonVert Vertical = blnTop;
    QWidget* Control = nullptr; // what the arrow points at; must be set
    TBalloonType BalloonType = blnInfo;

    // Creates and shows a new tip from the current settings and returns it; it lives on by itself.
    TBalloon* ShowTip();

    // The tips still open, oldest first.
    std::vector<TBalloon*> openTips() const;

private:
    std::vector<QPointer<TBalloon>> m_tips;
};

} // namespace qm
