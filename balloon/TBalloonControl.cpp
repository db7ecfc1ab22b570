/*
 * Keeps the settings for a tip. Each ShowTip anchors a new TBalloon on the control's screen
 * rectangle and tracks it through a guarded pointer that turns null once the tip is deleted.
 */
#include "balloon/TBalloonControl.h"

#include "balloon/TBalloon.h"

#include <QWidget>

namespace qm {

TBalloonControl::TBalloonControl(QObject* owner) : QObject(owner) {}

TBalloonControl::~TBalloonControl()
{
    // The tips are windows of their own, not the owner's children: they go with it here.
    for (const QPointer<TBalloon>& tip : m_tips)
        delete tip.data();
}

TBalloon* TBalloonControl::ShowTip()
{
    Q_ASSERT(Control);
    // Right and bottom are passed as left + width and top + height, the exclusive edges
    // balloonAnchor expects.
    const QRect screen(Control->mapToGlobal(QPoint(0, 0)), Control->size());
    const QPoint anchor = balloonAnchor(screen.left(), screen.top(), screen.left() + screen.width(),
                                        screen.top() + screen.height(), Horizontal, Vertical);
    auto* tip = new TBalloon;
    tip->showAt(anchor, balloonPlacement(Horizontal, Vertical), Title, balloonText(Text), BalloonType, Duration);
    // Drops tips already gone, so the list does not grow with every call.
    m_tips.erase(std::remove_if(m_tips.begin(), m_tips.end(), [](const QPointer<TBalloon>& t) { return t.isNull(); }),
                 m_tips.end());
    m_tips.emplace_back(tip);
    return tip;
}

std::vector<TBalloon*> TBalloonControl::openTips() const
{
    std::vector<TBalloon*> open;
    for (const QPointer<TBalloon>& tip : m_tips)
        if (tip)
            open.push_back(tip.data());
    return open;
}

} // namespace qm
