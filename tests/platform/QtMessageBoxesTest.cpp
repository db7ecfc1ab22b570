/*
 * Opens a real QMessageBox through QtMessageBoxes::askWarning and answers it from a zero-delay
 * timer, which only fires once the box's modal event loop runs. The timer records what the box
 * showed: title, text, icon, buttons, default button and parent. The test checks these, and that
 * Yes yields true and No false.
 */
#include "platform/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace qm {
namespace {

// The box as the user sees it once it is open, and how the user answers it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons;
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* yes = nullptr;
    QWidget* parent = nullptr;
};

// Once the box is open (its event loop runs the timer), records it and answers it.
void answerWhenOpen(SeenBox& seen, const std::function<void(QMessageBox&)>& answer)
{
    // answer is captured by value because the caller's function object may be a temporary; seen is
    // captured by reference and lives in the test until askWarning returns.
    QTimer::singleShot(0, [&seen, answer] {
        // The first visible message box among the top-level widgets is taken as the open one.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            seen = SeenBox{box->windowTitle(),     box->text(),          box->icon(),
                           box->standardButtons(), box->defaultButton(), box->button(QMessageBox::Yes),
                           box->parentWidget()};
            answer(*box);
            return;
        }
        ADD_FAILURE() << "no message box open";
    });
}

TEST(QtMessageBoxesTest, TheDownloadQuestionIsTheMainWindowsWarningWithoutIconAndYesAsDefault)
{
    QWidget mainWindow;
    // A second window is shown too, so the parent check proves setOwner chose the box's parent.
    QWidget otherWindow;
    mainWindow.show();
    otherWindow.show();
    QtMessageBoxes boxes(QStringLiteral("Quillmere"));
    boxes.setOwner(&mainWindow);

    SeenBox seen;
    // Return takes the default answer.
    answerWhenOpen(seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    EXPECT_TRUE(boxes.askWarning(QStringLiteral("Do you want to download our recommended PDF Printer now?")));
    EXPECT_EQ(seen.title, QStringLiteral("Warning"));
    EXPECT_EQ(seen.text, QStringLiteral("Do you want to download our recommended PDF Printer now?"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    ASSERT_NE(seen.yes, nullptr);
    EXPECT_EQ(seen.defaultButton, seen.yes);
    EXPECT_EQ(seen.parent, &mainWindow);

    // A fresh timer answers the second box; seen is overwritten.
    answerWhenOpen(seen, [](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
    EXPECT_FALSE(boxes.askWarning(QStringLiteral("Again?")));
}

} // namespace
} // namespace qm
