// Builds the main window's controls: names, captions, places, sizes, fonts, anchors and tab order.
#include "app/ErrorBoundary.h"
#include "app/TfrmMain.h"
#include "balloon/TBalloonControl.h"
#include "convert/ConversionList.h"
#include "convert/RowHeightDelegate.h"
#include "grid/TrkView.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>

namespace qm {

namespace {

// Pixel sizes of the named fonts at 96 dots per inch; Qt scales them with the screen's density.
QFont namedFont(const QStringList& families, int pixelSize)
{
    // setFamilies gives an order of preference: Qt uses the first family it finds installed, so
    // the second name stands in on systems without the first.
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

// The button gets fixed pixel coordinates inside parent, which owns it through Qt's parent tree,
// so nothing deletes it by hand.
QPushButton* button(QWidget* parent, const QString& caption, int x, int y, int w, int h)
{
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(x, y, w, h);
    return b;
}

} // namespace

// Creates every widget the other handlers reach through members: connectHandlers reads these
// pointers, so it must run after this method. Inside, createBottomPanel has to come before the
// balloon and the tab order, because both use its buttons.
void TfrmMain::createControls()
{
    setWindowTitle(QStringLiteral("Quillmere"));
    setFont(namedFont({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, 11));
    // The button-face colour as the window's background; the roles stay as they are, so labels still
    // draw with their own text colour.
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);
    setAutoFillBackground(true);
    resize(524, 523);

    pnlTop = new QWidget(this);
    // The top panel's children sit at absolute positions, not in a layout, so its height is fixed
    // for the column to respect.
    pnlTop->setFixedHeight(41);
    labText = new QLabel(QStringLiteral("Select a folder with jpeg pictures"), pnlTop);
    labText->setGeometry(8, 13, 177, 15);
    labText->setFont(namedFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 12));
    QPalette textPalette = labText->palette();
    textPalette.setColor(QPalette::WindowText, QColor(34, 84, 144));
    labText->setPalette(textPalette);
    labThumb = new QLabel(pnlTop);
    labThumb->setFont(namedFont({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")}, 12));
    labThumb->setTextFormat(Qt::PlainText);
    QPalette thumbPalette = labThumb->palette();
    thumbPalette.setColor(QPalette::WindowText, Qt::black);
    labThumb->setPalette(thumbPalette);
    labThumb->move(328, 13);
    labThumb->adjustSize();
    btnAdd = button(pnlTop, QStringLiteral("Open..."), 213, 9, 75, 25);
    pnlTop->installEventFilter(this);

    viewMain = new TrkView(this);
    // A folder dragged from a file manager opens.
    viewMain->viewport()->setAcceptDrops(true);
    // Qt delivers a scroll area's mouse and drop events to its viewport, which is why both the
    // drop flag and the filter are set there rather than on the view.
    viewMain->viewport()->installEventFilter(this);

    createBottomPanel();

    stbMain = new QStatusBar(this);
    stbMain->setFixedHeight(19);
    stbText = new QLabel(stbMain);
    stbText->setTextFormat(Qt::PlainText);
    // A long text is cut at the window's edge instead of widening the window.
    stbText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stbMain->addWidget(stbText, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(pnlTop);
    // Only the grid has stretch 1: the other three rows have fixed heights, so every pixel gained
    // or lost in a resize goes to the grid.
    column->addWidget(viewMain, 1);
    column->addWidget(pnlBottom);
    column->addWidget(stbMain);

    createPopupMenu();

    BalloonControl1 = new TBalloonControl(this);
    BalloonControl1->Text = {QStringLiteral("Select a PDF printer in the printer list, specify the correct paper size, "
                                            "and choose the page layout of your preferences.")};
    BalloonControl1->Duration = 0;
    BalloonControl1->Horizontal = blnLeft;
    BalloonControl1->Vertical = blnTop;
    // Button5 is the Convert button made in createBottomPanel; reading it before that call would
    // store a null control.
    BalloonControl1->Control = Button5;
    BalloonControl1->BalloonType = blnInfo;

    // The chain follows reading order through the buttons' grid, row by row: Add and Remove at y
    // 44, Up and Convert at y 82, Down and Help at y 120. That is why Button5 comes before
    // Button4.
    setTabOrder(btnAdd, ListBox2);
    setTabOrder(ListBox2, tbSize);
    setTabOrder(tbSize, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button5);
    setTabOrder(Button5, Button4);
    setTabOrder(Button4, Button6);
}

void TfrmMain::createBottomPanel()
{
    pnlBottom = new QWidget(this);
    pnlBottom->setFixedHeight(151);
    ListBox2 = new QListWidget(pnlBottom);
    // The user can select one row at most, so the Up, Down and Remove handlers act on the single
    // row picked.
    ListBox2->setSelectionMode(QAbstractItemView::SingleSelection);
    // CustomContextMenu makes the list emit customContextMenuRequested instead of showing a menu
    // itself; connectHandlers answers it with PopupMenu1.
    ListBox2->setContextMenuPolicy(Qt::CustomContextMenu);
    ListBox2->setItemDelegate(new RowHeightDelegate(13, ListBox2));
    ListBox2->setUniformItemSizes(true);
    ListBox2->viewport()->setAcceptDrops(true);
    ListBox2->viewport()->installEventFilter(this);
    // ConversionList works on ListBox2 through a reference, so the widget must stay alive for as
    // long as it does.
    m_conversionList = std::make_unique<ConversionList>(*ListBox2);

    Panel1 = new QFrame(pnlBottom);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setFixedWidth(268);
    tbSize = new QSlider(Qt::Horizontal, Panel1);
    tbSize->setGeometry(16, 5, 225, 33);
    // The slider moves from 31 to 255 in single steps. With ticks every 16 from the minimum, marks
    // fall at 31, 47, 63 and so on up to 255, fourteen intervals.
    tbSize->setRange(31, 255);
    tbSize->setValue(127);
    tbSize->setTickInterval(16);
    tbSize->setTickPosition(QSlider::TicksAbove);
    tbSize->setFocusPolicy(Qt::StrongFocus);
    tbSize->installEventFilter(this);
    // The ampersand makes the next letter an Alt shortcut, so Alt+A presses Add.
    Button1 = button(Panel1, QStringLiteral("&Add"), 24, 44, 89, 25);
    Button2 = button(Panel1, QStringLiteral("&Remove"), 142, 44, 89, 25);
    Button3 = button(Panel1, QStringLiteral("&Up"), 24, 82, 89, 25);
    Button5 = button(Panel1, QStringLiteral("&Convert..."), 143, 82, 89, 25);
    Button4 = button(Panel1, QStringLiteral("&Down"), 24, 120, 89, 25);
    Button6 = button(Panel1, QStringLiteral("&Help"), 143, 120, 89, 25);

    auto* row = new QHBoxLayout(pnlBottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(ListBox2, 1);
    row->addWidget(Panel1);
}

void TfrmMain::createPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    AddAll1 = PopupMenu1->addAction(QStringLiteral("Add All"));
    ClearAll1 = PopupMenu1->addAction(QStringLiteral("Clear All"));
    N1 = PopupMenu1->addSeparator();
    Add1 = PopupMenu1->addAction(QStringLiteral("Add"));
    Remove1 = PopupMenu1->addAction(QStringLiteral("Remove"));
    Up1 = PopupMenu1->addAction(QStringLiteral("Up"));
    Down1 = PopupMenu1->addAction(QStringLiteral("Down"));
    N2 = PopupMenu1->addSeparator();
    Preview1 = PopupMenu1->addAction(QStringLiteral("Preview"));
}

void TfrmMain::connectHandlers()
{
    // Every handler reports its own errors and the program goes on.
    const auto guard = [this](void (TfrmMain::*handler)()) {
        // guard turns a handler without arguments into a callable for connect. It holds the member
        // pointer by value, so each connection calls its own handler.
        return guarded(m_services.messages, [this, handler] { (this->*handler)(); });
    };
    connect(btnAdd, &QPushButton::clicked, this, guard(&TfrmMain::btnAddClick));
    // The track bar reports every step and once more when a drag ends.
    connect(tbSize, &QSlider::valueChanged, this, guard(&TfrmMain::tbSizeChange));
    connect(tbSize, &QSlider::sliderReleased, this, guard(&TfrmMain::tbSizeChange));
    connect(Button1, &QPushButton::clicked, this, guard(&TfrmMain::Button1Click));
    connect(Button2, &QPushButton::clicked, this, guard(&TfrmMain::Button2Click));
    connect(Button3, &QPushButton::clicked, this, guard(&TfrmMain::Button3Click));
    connect(Button4, &QPushButton::clicked, this, guard(&TfrmMain::Button4Click));
    connect(Button5, &QPushButton::clicked, this, guard(&TfrmMain::Button5Click));
    connect(Button6, &QPushButton::clicked, this, guard(&TfrmMain::Button6Click));
    connect(ListBox2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListBox2->viewport()->mapToGlobal(at)); });
    connect(AddAll1, &QAction::triggered, this, guard(&TfrmMain::AddAll1Click));
    connect(ClearAll1, &QAction::triggered, this, guard(&TfrmMain::ClearAll1Click));
    connect(Add1, &QAction::triggered, this, guard(&TfrmMain::Add1Click));
    connect(Remove1, &QAction::triggered, this, guard(&TfrmMain::Remove1Click));
    connect(Up1, &QAction::triggered, this, guard(&TfrmMain::Up1Click));
    connect(Down1, &QAction::triggered, this, guard(&TfrmMain::Down1Click));
    connect(Preview1, &QAction::triggered, this, guard(&TfrmMain::Preview1Click));

    viewMain->OnMouseDown = guarded(m_services.messages, [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x,
                                                                int y) { viewMainMouseDown(b, s, x, y); });
    viewMain->OnSelecting = guarded(m_services.messages, [this](int count) { viewMainSelecting(count); });
    // A failure while a cell paints leaves that cell as far as it got: a box from inside a paint would
    // come back at every repaint.
    viewMain->OnCellPaint = [this](QPainter& canvas, const QRect& cell, int idxA, qint64 idx, TsvItemState state) {
        try {
            viewMainCellPaint(canvas, cell, idxA, idx, state);
        } catch (...) {
        }
    };
}

} // namespace qm
