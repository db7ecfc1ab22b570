#include "balloon/TBalloon.h"
#include "balloon/TBalloonControl.h"

#include "QtChecks.h"
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <limits>

namespace qm {
namespace {

class BalloonWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = std::make_unique<QWidget>();
        owner->resize(300, 200);
        anchor = new QLineEdit(owner.get());
        anchor->setGeometry(150, 120, 75, 25);
        owner->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get()));
        owner->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(owner.get()));
        anchor->setFocus();
        control = new TBalloonControl(owner.get());
        control->Text = {QStringLiteral("Select a PDF printer in the printer list.")};
        control->Title = QStringLiteral("Quillmere");
        control->Control = anchor;
    }

    std::unique_ptr<QWidget> owner;
    QLineEdit* anchor = nullptr;
    TBalloonControl* control = nullptr;
};

TEST_F(BalloonWindowTest, EachShowTipAddsATipAndAClickClosesOnlyThatOne)
{
    TBalloon* first = control->ShowTip();
    TBalloon* second = control->ShowTip();
    ASSERT_EQ(control->openTips().size(), 2u);
    EXPECT_EQ(first->geometry(), second->geometry());
    // The arrow's point on the control's top-left corner, the body above and to the left.
    const QPoint corner = anchor->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(second->pos() + balloonArrowPoint(second->size(), blnArrowTopLeft), corner);
    EXPECT_LT(second->geometry().bottom(), corner.y());
    QTest::mouseClick(second->textLabel(), Qt::LeftButton);
    QTRY_COMPARE(control->openTips().size(), 1u);
    EXPECT_EQ(control->openTips()[0], first);
    EXPECT_FALSE(first->timer().isActive()); // a duration of 0 never closes it
}

TEST_F(BalloonWindowTest, ADurationClosesTheTipThatManySecondsLater)
{
    control->Duration = 5;
    TBalloon* tip = control->ShowTip();
    EXPECT_TRUE(tip->timer().isActive());
    EXPECT_EQ(tip->timer().interval(), 5000);
    tip->timer().start(1); // the same timer, made short for the test
    QTRY_VERIFY(control->openTips().empty());
    // Past the 24 days a timer can count, the longest wait it can hold.
    control->Duration = 3'000'000;
    EXPECT_EQ(control->ShowTip()->timer().interval(), std::numeric_limits<int>::max());
}

TEST_F(BalloonWindowTest, TwoLinesMakeTheTextTwoLinesHighAndTheTipGrows)
{
    const int oneLine = control->ShowTip()->textLabel()->height();
    control->Text.append(QStringLiteral("And a second line."));
    TBalloon* tip = control->ShowTip();
    EXPECT_GE(tip->textLabel()->height(), 2 * oneLine - 2);
    EXPECT_EQ(tip->height(), tip->textLabel()->y() + tip->textLabel()->height() + 30);
}

// Whether the window system gives the tip the focus needs a real display and window manager; here
// the tip asks it not to, stays on top, and goes with its owner.
TEST_F(BalloonWindowTest, TheTipAsksNotToBeActivatedAndGoesWithItsOwner)
{
    TBalloon* tip = control->ShowTip();
    EXPECT_TRUE(tip->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(tip->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(tip->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(tip->windowType(), Qt::ToolTip); // no taskbar button
    EXPECT_EQ(tip->parentWidget(), nullptr);   // a window of its own
    QPointer<TBalloon> watched(tip);
    owner.reset();
    EXPECT_TRUE(watched.isNull());
}

TEST(BalloonIconTest, AnUnknownTypeShowsTheInfoIconWithItsKeyColourLeftOut)
{
    const QImage info = balloonIcon(blnInfo).toImage();
    EXPECT_EQ(info.size(), QSize(16, 16));
    EXPECT_EQ(balloonIcon(7).toImage(), info);
    EXPECT_NE(balloonIcon(blnError).toImage(), info);
    EXPECT_EQ(qAlpha(info.pixel(0, 15)), 0);  // the key colour
    EXPECT_EQ(qAlpha(info.pixel(8, 8)), 255); // the drawing
}

} // namespace
} // namespace qm
