#pragma once
// Where the wizard stands beside a window it must leave in sight (the tip over "Convert...", which
// tells what to choose in it): clear of it when the screen has room, else with its buttons clear of
// it. Pure geometry in screen coordinates; rectangles are whole windows, frames included.
#include <QRect>

namespace qm {

struct WizardRoom {
    QRect wanted;    // where and how large the wizard would stand
    QSize minimum;   // the smallest it may become
    QRect buttons;   // its button row, relative to its top-left corner, at the wanted size
    QRect available; // the screen's free area
};

// The wizard's rectangle: the wanted one when it leaves keepClear in sight; else the largest that
// fits beside, above or below it, nearest the wanted place; else the wanted size moved as little
// as it takes to keep its buttons out from under keepClear.
QRect placeClearOf(const WizardRoom& room, const QRect& keepClear);

} // namespace qm
