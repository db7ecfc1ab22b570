// How the wizard writes sizes: file sizes in one form, printers' papers by their names, and a custom
// frame that stands turned says so.
#include "photoprint/SizeText.h"
#include "wizard/WizardFixture.h"

#include <QComboBox>
#include <QDoubleSpinBox>

namespace qm {
namespace {

TEST(SizeTextTest, FileSizesHaveDecimalUnitsAndThreeFigures)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1.00 kB"},
        {999'499, "999 kB"},
        {999'500, "1.00 MB"},
        {85'349'999, "85.3 MB"},
        {2'017'561'015, "2.02 GB"},
        {1'500'000'000'000, "1.50 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(fileSizeText(bytes), QString::fromLatin1(text)) << bytes;
    QLocale::setDefault(QLocale::system());
}

TEST(SizeTextTest, APrintersPaperKeepsItsNameAndSaysWhenItIsOnlyBorderless)
{
    const QSizeF a6 = QSizeF(105, 148) * pointsPerMm;
    const struct {
        const char* label;
        QSizeF size;
        bool onlyBorderless;
        const char* name;
    } cases[] = {
        {"A4", QSizeF(595, 842), false, "A4"},
        {"US Letter", QSizeF(612, 792), false, "US Letter"},
        {"105 x 148 mm (Borderless)", a6, true, "A6 (105 x 148 mm), borderless"},
        {"105 x 148 mm", a6, false, "A6 (105 x 148 mm)"},
        {"A6 (Borderless)", a6, true, "A6, borderless"},
        {"", a6, false, "A6 (105 x 148 mm)"},
        {"123 x 77 mm", QSizeF(123, 77) * pointsPerMm, false, "123 x 77 mm"}, // no common name
    };
    for (const auto& c : cases)
        EXPECT_EQ(printerPaperName(QString::fromUtf8(c.label), c.size, c.onlyBorderless), QString::fromUtf8(c.name))
            << c.label;
}

using TurnedFramesTest = WizardTest;

// 130 x 90 mm frames stand turned on A4, as four fit that way and three as typed; 150 x 100 mm
// frames fit best as typed and stay so.
TEST_F(TurnedFramesTest, ACustomFrameStaysAsTypedUnlessTurnedFitsMoreAndThenThePageSaysSo)
{
    wizard->next();
    waitForPrinters();
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("A4"));
    wizard->next();
    chooseLayout(QStringLiteral("Custom size"));
    const auto frameOnPage = [this] {
        const PdfDocument planned = wizard->plannedDocument();
        const PdfDraw& draw = planned.pages.at(0).draws.at(0);
        return (draw.clip ? *draw.clip : draw.matrix.mapRect(QRectF(0, 0, 1, 1))).size() / pointsPerMm;
    };
    find<QDoubleSpinBox>("customWidth")->setValue(150);
    find<QDoubleSpinBox>("customHeight")->setValue(100);
    EXPECT_NEAR(frameOnPage().width(), 150, 0.01);
    EXPECT_FALSE(find<QLabel>("layoutSummary")->text().contains(QStringLiteral("turned")));
    find<QDoubleSpinBox>("customWidth")->setValue(130);
    find<QDoubleSpinBox>("customHeight")->setValue(90);
    EXPECT_NEAR(frameOnPage().width(), 90, 0.01);
    EXPECT_TRUE(find<QLabel>("layoutSummary")->text().endsWith(QStringLiteral("turned to fit 4 on a page.")))
        << find<QLabel>("layoutSummary")->text().toStdString();
}

} // namespace
} // namespace qm
