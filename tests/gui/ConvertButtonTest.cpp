#include "app/PhotoPrintingDialog.h"
#include "balloon/TBalloon.h"
#include "balloon/TBalloonControl.h"
#include "convert/ConversionList.h"
#include "fakes/HeldJob.h"
#include "fixtures/JpegFixtures.h"
#include "gui/MainWindowFixture.h"
#include "wizard/PhotoPrintingWizard.h"

#include "QtChecks.h"
#include "platform/PathText.h"
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QTimer>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace qm {
namespace {

const QString NoPdfPrinter = QStringLiteral(
    "You don't have a PDF printer. To proceed, you need a PDF printer. Do you want to download our recommended PDF "
    "Printer now?");

class ConvertButtonTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window->conversionList().insertPath(-1, "/photos/a.jpg");
    }
    void pressConvert() { QTest::mouseClick(window->Button5, Qt::LeftButton); }
};

TEST_F(ConvertButtonTest, AnEmptyListOnlySaysSoWithoutAskingForPrinters)
{
    window->conversionList().clear();
    pressConvert();
    EXPECT_EQ(messages.messages, QStringList{QStringLiteral(
                                     "No image to convert to PDF. Please drag one or more images to the down box while "
                                     "pressing the Ctrl key on your keyboard.")});
    EXPECT_EQ(printers.enumerations, 0);
    EXPECT_TRUE(messages.warnings.isEmpty());
}

TEST_F(ConvertButtonTest, PdfAnywhereInAPrinterNameInAnyCaseCountsAndTheBuiltInPrinterNeedsNoServer)
{
    // Without automation classes the wizard's request ends in an error box: a PDF printer counted.
    const QString noWizard = QStringLiteral("Invalid class string, ProgID: \"WIA.CommonDialog\"");
    printers.names = {QStringLiteral("Office"), QStringLiteral("mypdfwriter")};
    pressConvert();
    QTRY_COMPARE(messages.messages, QStringList{noWizard});
    pressConvert();
    QTRY_COMPARE(messages.messages.size(), 2);
    EXPECT_EQ(printers.enumerations, 2); // asked anew each time
    printers.names = {BuiltInPdfPrinter};
    pressConvert();
    EXPECT_EQ(messages.messages.size(), 3); // decided within the click
    EXPECT_EQ(printers.enumerations, 2);    // without asking the server
    EXPECT_TRUE(messages.warnings.isEmpty());
}

TEST_F(ConvertButtonTest, WithoutAPdfPrinterNoDoesNothingAndYesOpensTheDownloadAddress)
{
    printers.names = {QStringLiteral("Office P-D-F"), QStringLiteral("Laser")};
    pressConvert();
    QTRY_COMPARE(messages.warnings, QStringList{NoPdfPrinter});
    EXPECT_TRUE(shell.calls.empty());
    messages.answerYes = true;
    systemInfo.basic = BasicVersion{2, 6, 1}; // Windows 7, a workstation by its registry
    systemInfo.keys[QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\ProductOptions")]
                   [QStringLiteral("ProductType")] = {QStringLiteral("WinNT")};
    pressConvert();
    QTRY_COMPARE(shell.calls.size(), size_t{1});
    EXPECT_EQ(shell.calls[0].verb, QStringLiteral("open"));
    EXPECT_EQ(shell.calls[0].file, QByteArray("https://www.pdfforge.org/pdfcreator"));
    EXPECT_TRUE(shell.calls[0].parameters.isEmpty());
    EXPECT_TRUE(shell.calls[0].directory.isEmpty());
    EXPECT_EQ(shell.calls[0].showCommand, 5);
    EXPECT_EQ(window->conversionList().count(), 1);
}

TEST_F(ConvertButtonTest, AnErrorWhileThePrintersAreListedIsReportedAloneAndTheProgramGoesOn)
{
    const QString said = QStringLiteral("The print server said: Forbidden");
    printers.duringListing = [said] { throw std::runtime_error(said.toStdString()); };
    // The click is settled before its box runs an event loop of its own, so its time limit finds
    // nothing left to decide there: a click made while the box is up asks anew (one made while the
    // first still waited would be ignored) and hears the server's new answer.
    bool clickedAgain = false;
    messages.whileShown = [this, &clickedAgain](const QString&) {
        if (std::exchange(clickedAgain, true))
            return;
        printers.duringListing = nullptr;
        printers.names = {QStringLiteral("Laser")};
        pressConvert();
        QTRY_COMPARE(messages.warnings, QStringList{NoPdfPrinter});
    };
    pressConvert();
    QTRY_COMPARE(messages.messages, QStringList{said});
    EXPECT_EQ(printers.enumerations, 2);
    EXPECT_EQ(messages.warnings, QStringList{NoPdfPrinter}); // from the second click only
}

// A print server that holds the listing while the window goes away: the exit waits for it a
// bounded time only, and its late answer reaches nothing destroyed.
TEST_F(ConvertButtonTest, ClosingTheWindowWhileTheServerHoldsTheListingLeavesNothingWaiting)
{
    QSemaphore inside, answer;
    printers.duringListing = [&] {
        inside.release();
        answer.acquire();
    };
    pressConvert();
    QTRY_VERIFY(inside.available() > 0);
    window->close();
    window.reset();
    EXPECT_FALSE(printerService.shutDown(std::chrono::milliseconds(50)));
    answer.release();
    EXPECT_TRUE(printerService.shutDown(std::chrono::seconds(30)));
    QCoreApplication::processEvents(); // the late answer, to a window that is gone
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_TRUE(messages.warnings.isEmpty());
}

TEST_F(ConvertButtonTest, LinuxGetsThePageOnAddingAPdfPrinterToCups)
{
    systemInfo.basic = BasicVersion{0, 6, 1};
    EXPECT_EQ(window->DownloadAddress(), QStringLiteral("https://wiki.debian.org/SystemPrinting"));
}

TEST_F(ConvertButtonTest, AnEditionErrorIsReportedAndOpensNothing)
{
    messages.answerYes = true;
    systemInfo.keys[QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\ProductOptions")][QStringLiteral("SuiteMask")] =
        {QString(), FakeRegistryValue::Type::Binary};
    systemInfo.basic = BasicVersion{2, 6, 1};
    pressConvert();
    QTRY_COMPARE(messages.messages, QStringList{QStringLiteral("Invalid data type for 'SuiteMask'")});
    EXPECT_TRUE(shell.calls.empty());
    pressConvert(); // the program goes on
    QTRY_COMPARE(messages.warnings.size(), 2);
}

// Stands in for the wizard host: records the vector it is shown, and what else was on screen then.
class RecordingDialog : public AutomationObject {
public:
    RecordingDialog(QVariantList& shown, std::function<void()> whenShown)
        : m_shown(shown), m_whenShown(std::move(whenShown))
    {
    }
    QVariant invoke(const QString& method, const QVariantList& arguments) override
    {
        EXPECT_EQ(method, QStringLiteral("ShowPhotoPrintingWizard"));
        EXPECT_EQ(arguments.size(), 1);
        m_shown = dynamic_cast<AutomationVector&>(*arguments[0].value<AutomationHandle>()).items();
        m_whenShown();
        return {};
    }

private:
    QVariantList& m_shown;
    std::function<void()> m_whenShown;
};

TEST_F(ConvertButtonTest, WithAPdfPrinterTheTipShowsAndTheWizardGetsTheRowsInOrder)
{
    window->conversionList().insertPath(-1, "/photos/caf\xe9.jpg");
    window->conversionList().insertPath(0, "/photos/first.jpg");
    printers.names = {BuiltInPdfPrinter};
    QVariantList shown;
    size_t tipsWhenShown = 0;
    automation.registerClass(QStringLiteral("WIA.Vector"), [] { return std::make_shared<AutomationVector>(); });
    automation.registerClass(QStringLiteral("WIA.CommonDialog"), [&] {
        return std::make_shared<RecordingDialog>(shown,
                                                 [&] { tipsWhenShown = window->BalloonControl1->openTips().size(); });
    });
    pressConvert();
    EXPECT_EQ(shown, (QVariantList{QByteArray("/photos/first.jpg"), QByteArray("/photos/a.jpg"),
                                   QByteArray("/photos/caf\xe9.jpg")}));
    EXPECT_EQ(tipsWhenShown, 1u); // the tip is up before the wizard opens
    ASSERT_EQ(window->BalloonControl1->openTips().size(), 1u);
    TBalloon* tip = window->BalloonControl1->openTips().front();
    EXPECT_EQ(tip->titleLabel()->text(), QStringLiteral("Quillmere"));
    EXPECT_EQ(tip->textLabel()->text(), QStringLiteral("Select a PDF printer in the printer list, specify the correct "
                                                       "paper size, and choose the page layout of your preferences."));
    EXPECT_EQ(tip->iconLabel()->pixmap().toImage(), balloonIcon(blnInfo).toImage());
    EXPECT_FALSE(tip->timer().isActive());
    // Above and to the left of the button, the arrow's point on its top-left corner.
    EXPECT_EQ(tip->placement(), blnArrowTopLeft);
    EXPECT_EQ(tip->pos() + QPoint(tip->width() - 20, tip->height()), window->Button5->mapToGlobal(QPoint(0, 0)));
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(window->conversionList().count(), 3);
}

// The tip over "&Convert..." stays on top of everything until clicked; the wizard opening under it
// keeps its buttons out from under the tip, with the main window maximised and not.
TEST_F(ConvertButtonTest, TheWizardOpensWithItsButtonsClearOfTheTip)
{
    printers.names = {BuiltInPdfPrinter};
    automation.registerClass(QStringLiteral("WIA.Vector"), [] { return std::make_shared<AutomationVector>(); });
    automation.registerClass(QStringLiteral("WIA.CommonDialog"), [this] {
        return std::make_shared<PhotoPrintingDialog>(
            PhotoPrintingWizard::Services{printerService, shell, threadPriority, {}, {}}, window.get(),
            [this] { return window->openTipsArea(); });
    });
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        if (maximised)
            window->showMaximized();
        else
            window->showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(window->isMaximized(), maximised);
        QRect tip;
        std::vector<QRect> buttons;
        // Looked at while the wizard is open, then closed.
        QTimer::singleShot(0, window.get(), [&] {
            auto* wizard = window->findChild<PhotoPrintingWizard*>();
            ASSERT_NE(wizard, nullptr);
            ASSERT_TRUE(wizard->isVisible());
            tip = window->openTipsArea();
            for (const QWizard::WizardButton which : {QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton})
                buttons.emplace_back(wizard->button(which)->mapToGlobal(QPoint()), wizard->button(which)->size());
            wizard->reject();
        });
        pressConvert();
        ASSERT_FALSE(tip.isEmpty());
        ASSERT_EQ(buttons.size(), 3u);
        for (const QRect& button : buttons)
            EXPECT_FALSE(button.intersects(tip))
                << "a button at " << button.x() << ", " << button.y() << " under the tip at " << tip.x() << ", "
                << tip.y() << " " << tip.width() << " x " << tip.height();
    }
    EXPECT_EQ(window->BalloonControl1->openTips().size(), 2u); // each tip stays until clicked
}

TEST_F(ConvertButtonTest, WithoutTheAutomationClassesAnErrorBoxNamesTheIdentifierAndTheProgramGoesOn)
{
    printers.names = {QStringLiteral("pdf")};
    pressConvert();
    QTRY_COMPARE(messages.messages, QStringList{QStringLiteral("Invalid class string, ProgID: \"WIA.CommonDialog\"")});
    EXPECT_EQ(window->conversionList().count(), 1);
    pressConvert();
    QTRY_COMPARE(messages.messages.size(), 2);
}

TEST_F(ConvertButtonTest, HelpOpensThePageShippedBesideTheProgram)
{
    QTest::mouseClick(window->Button6, Qt::LeftButton);
    ASSERT_EQ(shell.documents.size(), 1u);
    EXPECT_EQ(shell.documents[0].owner, window.get());
    EXPECT_TRUE(shell.documents[0].address.startsWith("file://"));
    EXPECT_TRUE(shell.documents[0].address.endsWith("/help/index.html"));
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(messages.messages.isEmpty());
    // Without a program to show it, a message says so and where the page is.
    shell.nothingToOpenWith = true;
    QTest::mouseClick(window->Button6, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].startsWith(QStringLiteral("No program was found to show the help page")));
    EXPECT_TRUE(messages.messages[0].endsWith(shownPath("/help/index.html"))) << messages.messages[0].toStdString();
}

TEST_F(ConvertButtonTest, ClosingTheMainWindowStopsTheWizardsJobAndClosesIt)
{
    const QByteArray photo = makeFile("photo.jpg", 0);
    ASSERT_TRUE(fixtures::writeFile(photo, fixtures::makeJpeg(fixtures::JpegSpec{})));
    printers.names = {QStringLiteral("Office")};
    HeldJob held(printers);
    window->show();
    auto* wizard = new PhotoPrintingWizard(
        {photo}, PhotoPrintingWizard::Services{printerService, shell, threadPriority, {}, {}}, window.get());
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<PhotoPrintingWizard> watched = wizard;
    wizard->show();
    wizard->next();
    auto* printer = wizard->findChild<QComboBox*>(QStringLiteral("printer"));
    QTRY_VERIFY(printer->findText(QStringLiteral("Office")) >= 0);
    printer->setCurrentText(QStringLiteral("Office"));
    wizard->next();
    wizard->next();
    QTRY_VERIFY(held.reached()); // the job is in the middle of its document
    window->close();
    QTRY_VERIFY(!watched); // closed at once, and gone, while the job still waits
    held.release();
    ASSERT_EQ(printers.jobCount(), 1u);
    QTRY_VERIFY(printers.job(0).cancelled);
    EXPECT_FALSE(printers.job(0).finished);
}

} // namespace
} // namespace qm
