/*
 * Tests what the main window does when the thumbnail grid is pressed: a plain press, a Ctrl press
 * and a Shift+Ctrl press. The fixture writes six 1024-byte pictures, shows the window and opens
 * the folder through the fake picker, so every test starts with six cells catalogued a.jpg to
 * f.jpg as indexes 0 to 5. Each test then checks the label labThumb, SavedFirstVisible,
 * SelectionList and the status line. pressWithCtrl also checks that a Ctrl press starts exactly
 * one drag, by collecting the grid's new children while the press runs.
 */
#include "gui/MainWindowFixture.h"

#include <QDrag>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace qm {
namespace {

class GridHandlersTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Each file is 1024 bytes, so every selected cell adds one kB to the status line: "(1 kB)"
        // for one cell, "(3 kB)" for three.
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"})
            makeFile(name, 1024);
        // The window is shown and exposed before the folder is opened, so the grid has a size and
        // cellRectAt gives real places to click.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        openFolder(dir.path());
        QCoreApplication::processEvents();
    }

    // The position is a grid place, not a catalogue index; once ItemList is reversed, place 1
    // shows index 4, which is e.jpg.
    QPoint centre(int position) const { return window->viewMain->cellRectAt(position).center(); }

    // A drag is a QDrag made as a child of the grid; where the platform runs it (not offscreen), the
    // timer's Escape ends it.
    void pressWithCtrl(int position)
    {
        // The filter is installed only for the press, so only children added during it are
        // counted.
        ChildWatcher watcher;
        window->viewMain->installEventFilter(&watcher);
        // A zero delay fires at the next pass of any event loop, including a drag's own loop, and
        // lets mousePress return.
        QTimer::singleShot(0, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
        QTest::mousePress(window->viewMain->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(position));
        window->viewMain->removeEventFilter(&watcher);
        int drags = 0;
        // A child already destroyed leaves a null QPointer, and qobject_cast gives null for it, so
        // it counts as no drag.
        for (const QPointer<QObject>& child : watcher.children)
            drags += qobject_cast<QDrag*>(child.data()) != nullptr;
        EXPECT_EQ(drags, 1) << "no drag started";
        // The release goes to the same cell with Ctrl still held, and processEvents lets the
        // press's queued work finish before the checks.
        QTest::mouseRelease(window->viewMain->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(position));
        QCoreApplication::processEvents();
    }

    // Children are announced while they are still being made, so they are looked at afterwards.
    struct ChildWatcher : QObject {
        std::vector<QPointer<QObject>> children;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ChildAdded)
                children.emplace_back(static_cast<QChildEvent*>(event)->child());
            // Returning false lets every event still reach the grid; the watcher only records.
            return false;
        }
    };
};

TEST_F(GridHandlersTest, PlainPressNamesTheFileShownAndSavesTheScrollPlace)
{
    // Place 1 now maps to index 4, so the label must read e.jpg rather than b.jpg.
    window->viewMain->ItemList.assign({5, 4, 3, 2, 1, 0}); // as after a reorder
    // This value is far from any real first cell, so the check at 192 fails unless the press saves
    // the current place.
    window->SavedFirstVisible = 77;                        // a place saved earlier, far from the one now
    QTest::mouseClick(window->viewMain->viewport(), Qt::LeftButton, {}, centre(1));
    EXPECT_EQ(window->labThumb->text(), QStringLiteral("e.jpg"));
    EXPECT_EQ(window->SavedFirstVisible, window->viewMain->firstVisible());
    EXPECT_EQ(window->statusText(), QStringLiteral("6 items, 1 selected (1 kB)"));
    // The point lies 4 pixels right of cell 0's edge, between cells, so the press hits no file and
    // the label and selection empty.
    QTest::mouseClick(window->viewMain->viewport(), Qt::LeftButton, {},
                      QPoint(window->viewMain->cellRectAt(0).right() + 4, 20));
    EXPECT_EQ(window->labThumb->text(), QString());
    EXPECT_EQ(window->statusText(), QStringLiteral("6 items, 0 selected (0 byte)"));
}

TEST_F(GridHandlersTest, CtrlPressAddsTheCatalogueIndexShownOnceAndStartsADrag)
{
    window->viewMain->ItemList.assign({5, 4, 3, 2, 1, 0});
    window->SavedFirstVisible = 77;
    pressWithCtrl(1);
    // SelectionList holds catalogue indexes: place 1 gives 4.
    EXPECT_EQ(window->viewMain->SelectionList.values(), std::vector<qint64>{4});
    pressWithCtrl(1); // the grid's Ctrl rule removes it, the handler puts it back
    EXPECT_EQ(window->viewMain->SelectionList.values(), std::vector<qint64>{4});
    // A Ctrl press leaves both the saved place and the label as they were, unlike a plain press.
    EXPECT_EQ(window->SavedFirstVisible, 77);
    EXPECT_EQ(window->labThumb->text(), QString());
}

TEST_F(GridHandlersTest, CtrlPressOnASelectedCellCountsItSelectedAndPutsItLast)
{
    QTest::mouseClick(window->viewMain->viewport(), Qt::LeftButton, {}, centre(0));
    pressWithCtrl(0); // the only selected cell: the Ctrl rule empties the selection for a moment
    EXPECT_EQ(window->statusText(), QStringLiteral("6 items, 1 selected (1 kB)"));
    pressWithCtrl(2);
    pressWithCtrl(4);
    pressWithCtrl(2);
    // Without a reorder, places equal indexes; pressing 2 again moves it behind 4, giving 0, 4, 2
    // rather than 0, 2, 4.
    EXPECT_EQ(window->viewMain->SelectionList.values(), (std::vector<qint64>{0, 4, 2}));
    EXPECT_EQ(window->statusText(), QStringLiteral("6 items, 3 selected (3 kB)"));
}

TEST_F(GridHandlersTest, ShiftCtrlPressOnASelectionDoesNotReachTheHandler)
{
    // Cell 2 is selected, then the label and saved place are set to known values so any run of the
    // handler would show.
    QTest::mouseClick(window->viewMain->viewport(), Qt::LeftButton, {}, centre(2));
    window->labThumb->clear();
    window->SavedFirstVisible = 33;
    const auto shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    QTest::mouseClick(window->viewMain->viewport(), Qt::LeftButton, shiftCtrl, centre(0));
    EXPECT_EQ(window->labThumb->text(), QString());
    EXPECT_EQ(window->SavedFirstVisible, 33);
}

} // namespace
} // namespace qm
