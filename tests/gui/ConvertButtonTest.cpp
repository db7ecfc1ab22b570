#include "convert/ConversionList.h"
#include "gui/MainWindowFixture.h"

#include <QPushButton>
#include <QTest>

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

TEST_F(ConvertButtonTest, PdfAnywhereInAPrinterNameInAnyCaseCounts)
{
    for (const QStringList& names : {QStringList{QStringLiteral("Office"), QStringLiteral("mypdfwriter")},
                                     QStringList{QStringLiteral("Quillmere PDF")}}) {
        printers.names = names;
        pressConvert();
    }
    EXPECT_EQ(printers.enumerations, 2); // asked anew each time
    EXPECT_TRUE(messages.warnings.isEmpty());
}

TEST_F(ConvertButtonTest, WithoutAPdfPrinterNoDoesNothingAndYesOpensTheDownloadAddress)
{
    printers.names = {QStringLiteral("Office P-D-F"), QStringLiteral("Laser")};
    pressConvert();
    EXPECT_EQ(messages.warnings, QStringList{NoPdfPrinter});
    EXPECT_TRUE(shell.calls.empty());
    messages.answerYes = true;
    systemInfo.basic = BasicVersion{2, 6, 1}; // Windows 7, a workstation by its registry
    systemInfo.keys[QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\ProductOptions")]
                   [QStringLiteral("ProductType")] = {QStringLiteral("WinNT")};
    pressConvert();
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].verb, QStringLiteral("open"));
    EXPECT_EQ(shell.calls[0].file, QByteArray("https://www.pdfforge.org/pdfcreator"));
    EXPECT_TRUE(shell.calls[0].parameters.isEmpty());
    EXPECT_TRUE(shell.calls[0].directory.isEmpty());
    EXPECT_EQ(shell.calls[0].showCommand, 5);
    EXPECT_EQ(window->conversionList().count(), 1);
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
        {QString(), false};
    systemInfo.basic = BasicVersion{2, 6, 1};
    pressConvert();
    EXPECT_EQ(messages.messages, QStringList{QStringLiteral("Invalid data type for 'SuiteMask'")});
    EXPECT_TRUE(shell.calls.empty());
    pressConvert(); // the program goes on
    EXPECT_EQ(messages.warnings.size(), 2);
}

} // namespace
} // namespace qm
