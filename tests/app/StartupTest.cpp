/*
 * Checks that an error thrown from a handler is shown through a message-box interface and that the
 * program keeps running. guarded wraps a callable so that the text of what it throws goes to the
 * boxes. The application object catches whatever escapes any other handler once an error report
 * has been set on it. FakeMessageBoxes records each message for the checks.
 */
#include "app/ErrorBoundary.h"
#include "app/QuillmereApplication.h"
#include "fakes/FakeMessageBoxes.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <stdexcept>

namespace qm {
namespace {

TEST(ErrorReportTest, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn)
{
    FakeMessageBoxes boxes;
    QPushButton button(QStringLiteral("Throw"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, guarded(boxes, [&clicks] {
        ++clicks;
        throw std::runtime_error("Disk on fire");
    }));
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(boxes.messages, QStringList{QStringLiteral("Disk on fire")});
    QTest::mouseClick(&button, Qt::LeftButton);
    // The second click shows the handler is still connected and still called after its first
    // throw.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(boxes.messages.size(), 2);
}

// While its first box is up, another handler fails: as in a box's own event loop.
class NestingBoxes : public FakeMessageBoxes {
public:
    void showMessage(const QString& text) override
    {
        FakeMessageBoxes::showMessage(text);
        // Only the first message sets off a nested failure, so the nesting stops after one level.
        if (messages.size() == 1)
            guarded(*this, [] { throw std::runtime_error("Second"); })();
    }
};

TEST(ErrorReportTest, AnErrorWhileABoxIsUpIsShownAfterIt)
{
    NestingBoxes boxes;
    guarded(boxes, [] { throw std::runtime_error("First"); })();
    EXPECT_EQ(boxes.messages, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    guarded(boxes, [] { throw std::runtime_error("Third"); })();
    EXPECT_EQ(boxes.messages.size(), 3);
}

// An object whose event handler throws whatever it is told to.
class ThrowingObject : public QObject {
public:
    std::function<void()> thrower;
    int handled = 0;

protected:
    bool event(QEvent* event) override
    {
        // Only User events reach thrower; every other event gets QObject's own handling.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        thrower();
        return true;
    }
};

TEST(ErrorReportTest, TheApplicationCatchesWhatEscapesAnyOtherHandler)
{
    // qApp is the QuillmereApplication created in the test main, which is why this cast holds.
    auto* application = static_cast<QuillmereApplication*>(qApp);
    FakeMessageBoxes boxes;
    application->setErrorReport(&boxes);
    ThrowingObject target;
    target.thrower = [] { throw std::runtime_error("List index Error"); };
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // A thrown value that is no exception, here an int, is reported as "Unknown error".
    target.thrower = [] { throw 42; };
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // The report is cleared before the checks because boxes is destroyed at the end of the test,
    // while the application lives on.
    application->setErrorReport(nullptr);
    EXPECT_EQ(target.handled, 2);
    EXPECT_EQ(boxes.messages, (QStringList{QStringLiteral("List index Error"), QStringLiteral("Unknown error")}));
}

TEST(ApplicationTest, TitleIsQuillmere)
{
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Quillmere"));
    EXPECT_EQ(ApplicationTitle, QStringLiteral("Quillmere"));
}

} // namespace
} // namespace qm
