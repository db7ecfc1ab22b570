// The wizard's room: the size it opens at and keeps, every page's fit at the smallest size, and
// the choices it keeps for the next run.
#include "wizard/CustomFrameEditor.h"
#include "wizard/FocusMarkDelegate.h"
#include "wizard/WizardFixture.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace qm {
namespace {

using WizardRoomTest = WizardTest;

// At the wizard's smallest size every page gets at least the room it asks for; the notices wrap
// whole, and the layout list shows all its entries or a scroll bar.
TEST_F(WizardRoomTest, EveryPageFitsAtTheWizardsSmallestSize)
{
    const QSize smallest(PhotoPrintingWizard::MinimumWidth, PhotoPrintingWizard::MinimumHeight);
    EXPECT_EQ(wizard->minimumSize(), smallest);
    wizard->resize(smallest);
    wizard->next();
    waitForPrinters();
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("Letter")); // the longest list of layouts
    wizard->next();
    for (const int id :
         {PhotoPrintingWizard::LayoutPage, PhotoPrintingWizard::PrinterPage, PhotoPrintingWizard::PicturesPage}) {
        while (wizard->currentId() != id)
            wizard->back();
        if (id == PhotoPrintingWizard::PrinterPage)
            waitForPrinters();
        QApplication::processEvents();
        EXPECT_EQ(wizard->size(), smallest) << "page " << id;
        const QWizardPage* page = wizard->currentPage();
        const QSize needed = page->minimumSizeHint();
        EXPECT_TRUE(needed.width() <= page->width() && needed.height() <= page->height())
            << "page " << id << " needs " << needed.width() << " x " << needed.height() << ", has " << page->width()
            << " x " << page->height();
    }
    wizard->next();
    waitForPrinters();
    wizard->next();
    auto* resolution = find<QLabel>("resolution");
    // Four pictures named with their figures, and the dates that come from the files: every line
    // shown whole, none behind a scroll bar.
    find<QComboBox>("captions")->setCurrentIndex(static_cast<int>(CaptionChoice::DateTaken));
    QApplication::processEvents();
    ASSERT_TRUE(resolution->text().contains(QStringLiteral("p3.jpg")));
    ASSERT_TRUE(resolution->text().contains(QStringLiteral("the file's date")));
    EXPECT_TRUE(resolution->wordWrap());
    EXPECT_GE(resolution->height(), resolution->heightForWidth(resolution->width())); // nothing cut off
    const QRect shown(resolution->mapTo(wizard->currentPage(), QPoint()), resolution->size());
    EXPECT_TRUE(wizard->currentPage()->rect().contains(shown)); // nor beyond the page
    auto* layouts = find<QListWidget>("layouts");
    const QListWidgetItem* last = layouts->item(layouts->count() - 1);
    ASSERT_EQ(last->text(), QStringLiteral("Custom size"));
    const bool allShown = layouts->viewport()->rect().contains(layouts->visualItemRect(layouts->item(0))) &&
                          layouts->viewport()->rect().contains(layouts->visualItemRect(last));
    EXPECT_TRUE(allShown || layouts->verticalScrollBar()->isVisible());
}

// A long list of pictures left out scrolls within the last page at the wizard's smallest size.
TEST_F(WizardRoomTest, TheLastPageFitsHoweverManyPicturesWereLeftOut)
{
    for (int i = 0; i < 60; ++i) {
        paths.append(folder + "/notes" + QByteArray::number(i) + ".jpg");
        ASSERT_TRUE(fixtures::writeFile(paths.back(), "plain text"));
    }
    saveTo = folder + "/album.pdf";
    wizard = std::make_unique<PhotoPrintingWizard>(
        paths, PhotoPrintingWizard::Services{
                   printerService, shell, threadPriority, [this](QWidget*, const QByteArray&) { return saveTo; }, {}});
    const QSize smallest(PhotoPrintingWizard::MinimumWidth, PhotoPrintingWizard::MinimumHeight);
    wizard->resize(smallest);
    wizard->show();
    wizard->next();
    waitForPrinters();
    wizard->next();
    wizard->next();
    QTRY_COMPARE(wizard->currentId(), int(PhotoPrintingWizard::DonePage));
    QApplication::processEvents();
    EXPECT_EQ(wizard->size(), smallest);
    const QWizardPage* page = wizard->currentPage();
    EXPECT_LE(page->minimumSizeHint().height(), page->height());
    ASSERT_TRUE(find<QLabel>("summary")->text().contains(QStringLiteral("notes59.jpg")));
    EXPECT_GT(find<QScrollArea>("doneScroll")->verticalScrollBar()->maximum(), 0);
}

TEST_F(WizardRoomTest, TheWizardOpensLargeWithinTheScreenAndKeepsItsSizeAndPlace)
{
    const QRect available = wizard->screen()->availableGeometry();
    const QSize expected = (available.size() * 3 / 4)
                               .expandedTo(QSize(PhotoPrintingWizard::MinimumWidth, PhotoPrintingWizard::MinimumHeight))
                               .boundedTo(available.size());
    EXPECT_EQ(wizard->size(), expected);
    wizard->resize(expected + QSize(20, 10));
    wizard->move(30, 40);
    const QRect before = wizard->geometry();
    wizard->reject();
    wizard = std::make_unique<PhotoPrintingWizard>(
        paths, PhotoPrintingWizard::Services{printerService, shell, threadPriority, {}, {}});
    EXPECT_EQ(wizard->geometry(), before);
}

// What the user chose is kept once the layout page is left forward, whether or not the job then
// runs: a cancelled job's choices come back, a custom frame with its size and unit.
TEST_F(WizardRoomTest, ChoicesLeftForwardComeBackAfterACancel)
{
    wizard->next();
    waitForPrinters();
    find<QComboBox>("paper")->setCurrentText(QStringLiteral("Letter"));
    find<QRadioButton>("landscape")->setChecked(true);
    wizard->next();
    chooseLayout(QStringLiteral("Custom size"));
    find<QComboBox>("customUnit")->setCurrentIndex(1);
    find<QDoubleSpinBox>("customWidth")->setValue(3.5);
    find<QDoubleSpinBox>("customHeight")->setValue(2.5);
    find<QRadioButton>("wholePictures")->setChecked(true);
    wizard->next(); // the save dialog answers nothing: the job never starts
    wizard->reject();
    wizard = std::make_unique<PhotoPrintingWizard>(
        paths, PhotoPrintingWizard::Services{printerService, shell, threadPriority, {}, {}});
    const PhotoJobOptions& options = wizard->options();
    EXPECT_EQ(options.paper.name, QStringLiteral("Letter"));
    EXPECT_TRUE(options.landscape);
    EXPECT_EQ(options.layout.kind, LayoutKind::Custom);
    EXPECT_NEAR(options.layout.frame.width(), 3.5 * 72, 1e-6); // as typed: wider than high
    EXPECT_NEAR(options.layout.frame.height(), 2.5 * 72, 1e-6);
    EXPECT_FALSE(options.placement.fill);
    wizard->show();
    wizard->next();
    waitForPrinters();
    wizard->next();
    EXPECT_EQ(find<QListWidget>("layouts")->currentItem()->text(), QStringLiteral("Custom size"));
    EXPECT_EQ(find<QComboBox>("customUnit")->currentText(), QStringLiteral("in"));
    EXPECT_DOUBLE_EQ(find<QDoubleSpinBox>("customWidth")->value(), 3.5);
    // A choice made and left backwards is not kept.
    chooseLayout(QStringLiteral("Full page photo"));
    wizard->back();
    wizard->reject();
    const PhotoJobOptions next =
        PhotoPrintingWizard(paths, PhotoPrintingWizard::Services{printerService, shell, threadPriority, {}, {}})
            .options();
    EXPECT_EQ(next.layout.kind, LayoutKind::Custom);
}

TEST(CustomFrameEditorTest, AnotherUnitShowsTheSameFrame)
{
    CustomFrameEditor editor;
    editor.setFrame(QSizeF(130, 90) * pointsPerMm, false);
    auto* unit = editor.findChild<QComboBox*>(QStringLiteral("customUnit"));
    unit->setCurrentIndex(1);
    EXPECT_TRUE(editor.inInches());
    EXPECT_NEAR(editor.findChild<QDoubleSpinBox*>(QStringLiteral("customWidth"))->value(), 5.12, 1e-9);
    unit->setCurrentIndex(0);
    EXPECT_NEAR(editor.frame().width(), 130 * pointsPerMm, 0.05 * pointsPerMm);
    EXPECT_NEAR(editor.frame().height(), 90 * pointsPerMm, 0.05 * pointsPerMm);
}

// The layout list's current row is marked while the list has the keyboard focus, and only then.
TEST(FocusMarkDelegateTest, TheCurrentRowIsFramedOnlyWithTheFocus)
{
    QListWidget list;
    list.addItem(QStringLiteral("10 x 15 cm"));
    const FocusMarkDelegate delegate;
    const auto painted = [&](QStyle::State state) {
        QImage image(120, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = image.rect();
        option.state = state | QStyle::State_Enabled;
        QPainter painter(&image);
        delegate.paint(&painter, option, list.model()->index(0, 0));
        return image;
    };
    const QImage plain = painted(QStyle::State_None);
    const QImage focused = painted(QStyle::State_HasFocus);
    EXPECT_NE(plain, focused);
    EXPECT_NE(focused.pixel(1, 10), plain.pixel(1, 10)); // the frame's left edge
}

} // namespace
} // namespace qm
