#include "app/TfrmMain.h"

#include "app/DisplayCacheLimit.h"
#include "app/ErrorBoundary.h"
#include "app/GridCountersOfView.h"
#include "app/HelpPage.h"
#include "app/StatusText.h"
#include "catalogue/BrowseForFolderU.h"
#include "catalogue/CatalogueScan.h"
#include "catalogue/FolderPaths.h"
#include "convert/ConversionList.h"
#include "grid/TrkView.h"
#include "jpeg/JpegCodec.h"
#include "platform/FileAddress.h"
#include "platform/FolderListing.h"
#include "platform/PathText.h"
#include "platform/PostedEvents.h"
#include "platform/ScreenMetrics.h"
#include "thumbs/DecodeSlots.h"
#include "thumbs/DisplayCache.h"
#include "thumbs/MainThreadHost.h"
#include "thumbs/StoredThumbBuilder.h"
#include "thumbs/ThumbCache.h"
#include "thumbs/ThumbThread.h"
#include "thumbs/WorkerHost.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace qm {

TfrmMain::TfrmMain(AppServices services, QWidget* parent) : QWidget(parent), m_services(services)
{
    createControls();
    connectHandlers();
    FormCreate();
}

TfrmMain::~TfrmMain() { FormDestroy(); }

void TfrmMain::FormCreate()
{
    ThumbList.clear();
    // Quality 80 and the fast decoder are the codec's own settings.
    ThumbJpeg = std::make_unique<JpegCodec>();
    ThumbJpeg->setStopFlag(&m_stopWorker);
    MaxThumbWidth = 255;
    MaxThumbHeight = 255;
    m_gridCounters = std::make_unique<GridCountersOfView>(*viewMain);
    m_workerHost = std::make_unique<MainThreadHost>(*this, m_services.messages);
    const auto reportLoadFailure = [host = m_workerHost.get()](const QString& text) { host->showMessageAndWait(text); };
    m_thumbCache = ThumbCache::forUser();
    m_builder = std::make_unique<StoredThumbBuilder>(*ThumbJpeg, Folder, MaxThumbWidth, MaxThumbHeight,
                                                     reportLoadFailure, m_thumbCache.get());
    for (int helper = 1; helper < thumbThreadCount(); ++helper) {
        m_helperCodecs.push_back(std::make_unique<JpegCodec>());
        m_helperCodecs.back()->setStopFlag(&m_stopWorker);
        m_helperBuilders.push_back(std::make_unique<StoredThumbBuilder>(
            *m_helperCodecs.back(), Folder, MaxThumbWidth, MaxThumbHeight, reportLoadFailure, m_thumbCache.get()));
    }
    // Replaced by the first ApplyThumbSize; the grid is not laid out with these.
    viewMain->CellWidth = MaxThumbWidth + 20;
    viewMain->CellHeight = MaxThumbHeight + 40;
    DisplayJpeg = std::make_unique<JpegCodec>();
    m_cellPalette = GenCellColors();
    ShowCellCaption = true;
    DisplayCache = std::make_unique<qm::DisplayCache>(ThumbList, *DisplayJpeg, m_services.clock,
                                                      displayCacheLimitFor(m_services.screen.primaryScreenSize()));
    setStatusText(StartStatusText);
    HelpAddress = fileAddress(pathBytes(helpPageFile(QCoreApplication::applicationDirPath())));
}

void TfrmMain::FormDestroy()
{
    Stop();
    DisplayJpeg.reset();
    freeRecords();
    ClearDisplayCache();
    DisplayCache.reset();
    m_helperBuilders.clear();
    m_helperCodecs.clear();
    m_builder.reset();
    m_thumbCache.reset();
    ThumbJpeg.reset();
}

QString TfrmMain::statusText() const { return stbText->text(); }

void TfrmMain::setStatusText(const QString& text) { stbText->setText(text); }

bool TfrmMain::event(QEvent* event)
{
    receivePostedEvents();
    if (event->type() == CM_UPDATEVIEW) {
        CMUpdateView();
        return true;
    }
    return QWidget::event(event);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // btnAdd keeps its distance from the top panel's right edge.
    if (watched == pnlTop && event->type() == QEvent::Resize)
        btnAdd->move(pnlTop->width() - 236 - btnAdd->width(), btnAdd->y());
    if ((watched == ListBox2->viewport() || watched == viewMain->viewport()) && fileManagerDropEvent(watched, event))
        return true;
    if (watched == ListBox2->viewport() && conversionListEvent(event))
        return true;
    // The track bar reports once more when a key press on it ends, changed or not, as when a drag
    // ends: the grid then goes back to its saved row.
    if (watched == tbSize && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        static const int navigation[] = {Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown,
                                         Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down};
        if (!key->isAutoRepeat() &&
            std::find(std::begin(navigation), std::end(navigation), key->key()) != std::end(navigation))
            guarded(m_services.messages, [this] { tbSizeChange(); })();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::CMUpdateView() { viewMain->viewport()->update(); }

void TfrmMain::UpdateStatus()
{
    qint64 selectedBytes = 0;
    for (const qint64 index : viewMain->SelectionList.values())
        selectedBytes += ThumbList.at(static_cast<size_t>(index))->FileSize;
    setStatusText(selectionStatusText(viewMain->ItemList.count(), viewMain->SelectionList.count(), selectedBytes));
}

void TfrmMain::ApplyThumbSize(int size)
{
    viewMain->CellWidth = size + 20;
    viewMain->CellHeight = size + 20 + (ShowCellCaption ? 20 : 0); // the caption strip below the picture
    ThumbSize = size;
    viewMain->Relayout(false);
    viewMain->ScrollToItem(SavedFirstVisible);
}

void TfrmMain::tbSizeChange() { ApplyThumbSize(tbSize->value()); }

void TfrmMain::btnAddClick()
{
    OpenDir();
    setStatusText(openedStatusText(viewMain->ItemList.count()));
}

void TfrmMain::OpenDir()
{
    // After the root folder LastFolder is empty; the picker still starts there.
    const QByteArray startFolder = LastFolder.isEmpty() ? Folder : LastFolder;
    openChosenFolder(BrowseForFolder(m_services.folderPicker, QStringLiteral("Open jpeg folder"), startFolder, false));
}

void TfrmMain::openChosenFolder(const QByteArray& chosen)
{
    if (!chosen.isEmpty()) {
        Stop();
        const FolderPaths paths = folderPathsFor(chosen);
        LastFolder = paths.LastFolder;
        Folder = paths.Folder;
        ClearCatalogue();
        ClearDisplayCache();
        m_captions.clear();
        viewMain->setFirstVisible(-1);
        viewMain->ClearView();
        // Let the emptied grid repaint before the scan. User input waits: a second "Open..." started
        // here would scan into the catalogue that this one is about to fill.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        appendJpegRecords(listFolderFiles(Folder), ThumbList);
        for (size_t index = 0; index < ThumbList.size(); ++index)
            viewMain->ItemList.add(static_cast<qint64>(index));
    }
    viewMain->Relayout(true);
    ApplyThumbSize(tbSize->value());
    Start();
    UpdateStatus();
}

void TfrmMain::ClearCatalogue()
{
    viewMain->ItemList.clear();
    freeRecords();
}

void TfrmMain::freeRecords()
{
    // Last to first; each record frees its stored thumbnail with it.
    while (!ThumbList.empty())
        ThumbList.pop_back();
}

void TfrmMain::viewMainMouseDown(Qt::MouseButton, Qt::KeyboardModifiers shift, int x, int y)
{
    if (shift & Qt::ControlModifier) {
        // Qt's drag runs until the drop, so the pressed cell joins the selection first: the drop
        // target reads the selection.
        const int p = viewMain->ItemAtPoint(QPoint(x, y));
        if (p >= 0 && !viewMain->SelectionList.contains(viewMain->ItemList.at(p)))
            viewMain->SelectionList.add(viewMain->ItemList.at(p));
        // The grid's Ctrl rule may have taken the pressed cell out just before and reported that
        // count; the status follows the selection as it is now, as the cells are painted.
        UpdateStatus();
        viewMain->beginDrag();
        return;
    }
    SavedFirstVisible = viewMain->firstVisible();
    const int p = viewMain->ItemAtPoint(QPoint(x, y));
    const QString name =
        p < 0 ? QString() : QString::fromUtf8(ThumbList.at(static_cast<size_t>(viewMain->ItemList.at(p)))->FileName);
    // A label takes its line's direction from the first letter: an Arabic or Hebrew name would turn
    // round, its extension on the left. A left-to-right mark in front keeps it as file managers show it.
    labThumb->setText(name.isRightToLeft() ? QChar(0x200E) + name : name);
    labThumb->adjustSize();
}

void TfrmMain::viewMainSelecting(int) { UpdateStatus(); }

void TfrmMain::viewMainCellPaint(QPainter& canvas, const QRect& cell, int, qint64 idx, TsvItemState state)
{
    const TThumbData& entry = *ThumbList.at(static_cast<size_t>(idx));
    const CellPaintContext context{viewMain->hasFocus(), ThumbSize, &m_cellPalette, &m_captions};
    paintThumbCell(canvas, cell, idx, entry, state, context, [&]() -> const Bitmap24* {
        // A stored thumbnail that cannot be decoded again leaves the cell without its picture.
        try {
            return DisplayCache->DisplayBitmap(static_cast<int>(idx), ThumbSize);
        } catch (const std::exception&) {
            return nullptr;
        }
    });
}

void TfrmMain::Start()
{
    if (Running())
        return;
    m_workerHost->workerStarting();
    std::vector<RecordBuilder*> helpers;
    for (const auto& builder : m_helperBuilders)
        helpers.push_back(builder.get());
    Worker = std::make_unique<ThumbThread>(*m_gridCounters, ThumbList, *m_builder, *m_workerHost,
                                           m_services.threadPriority, m_stopWorker, DecodeSlots::shared(), helpers);
}

void TfrmMain::Stop()
{
    if (!Running())
        return;
    Worker->requestTerminate();
    // A load-failure box the worker is waiting on is still shown and answered here.
    m_workerHost->serveUntilEnded();
    Worker.reset();
}

bool TfrmMain::Running() const { return Worker != nullptr; }
void TfrmMain::ClearDisplayCache()
{
    if (DisplayCache)
        DisplayCache->ClearDisplayCache();
}

} // namespace qm
