#include "app/QuillmereApplication.h"
#include "fakes/FakeMessageBoxes.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <stdexcept>

namespace qm {
namespace {

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override { application()->setErrorReport(&boxes); }
    void TearDown() override { application()->setErrorReport(nullptr); }
    static QuillmereApplication* application() { return static_cast<QuillmereApplication*>(qApp); }

    FakeMessageBoxes boxes;
};

TEST_F(ErrorReportTest, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn)
{
    QPushButton button(QStringLiteral("Throw"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        ++clicks;
        throw std::runtime_error("Disk on fire");
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(boxes.messages, QStringList{QStringLiteral("Disk on fire")});
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(boxes.messages.size(), 2);
}

TEST_F(ErrorReportTest, AnErrorThatIsNotAStandardExceptionIsShownToo)
{
    QObject target;
    QObject::connect(&target, &QObject::objectNameChanged, [] { throw 42; });
    QTimer::singleShot(0, &target, [&target] { target.setObjectName(QStringLiteral("x")); });
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.messages, QStringList{QStringLiteral("Unknown error")});
}

TEST(ApplicationTest, TitleIsQuillmere)
{
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Quillmere"));
    EXPECT_EQ(ApplicationTitle, QStringLiteral("Quillmere"));
}

} // namespace
} // namespace qm
