#pragma once
// The main window: owns the catalogue, the worker and the caches, wires the controls to the
// subsystems and keeps the status line. The work itself lives in the subsystem libraries.
#include "app/AppServices.h"
#include "catalogue/Catalogue.h"
#include "grid/CellPainting.h"
#include "grid/TsvItemState.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QFrame;
class QPushButton;
class QSlider;
class QStatusBar;

namespace qm {

class ConversionList;
struct DroppedFiles;
class TBalloonControl;
class DisplayCache;
class GridCountersOfView;
class JpegCodec;
class MainThreadHost;
class StoredThumbBuilder;
class ThumbCache;
class ThumbThread;
class TrkView;

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(AppServices services, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Controls, named as in the window's layout.
    QWidget* pnlTop = nullptr;
    QLabel* labText = nullptr;
    QLabel* labThumb = nullptr;
    QPushButton* btnAdd = nullptr;
    TrkView* viewMain = nullptr;
    QWidget* pnlBottom = nullptr;
    QListWidget* ListBox2 = nullptr;
    QFrame* Panel1 = nullptr;
    QSlider* tbSize = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button6 = nullptr;
    QStatusBar* stbMain = nullptr;
    QLabel* stbText = nullptr; // the status bar's one simple text
    QMenu* PopupMenu1 = nullptr;
    QAction* AddAll1 = nullptr;
    QAction* ClearAll1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Add1 = nullptr;
    QAction* Remove1 = nullptr;
    QAction* Up1 = nullptr;
    QAction* Down1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Preview1 = nullptr;
    TBalloonControl* BalloonControl1 = nullptr; // the tip over "&Convert..."

    // The help page: the file shipped beside the program, as an address.
    QByteArray HelpAddress;

    // State.
    Catalogue ThumbList;
    int MaxThumbWidth = 0;
    int MaxThumbHeight = 0;
    QByteArray Folder;
    QByteArray LastFolder;
    int ThumbSize = 0;
    bool ShowCellCaption = false;
    int SavedFirstVisible = 0;
    std::unique_ptr<qm::DisplayCache> DisplayCache; // main thread only
    std::unique_ptr<JpegCodec> ThumbJpeg;           // worker thread only, while a worker exists
    std::unique_ptr<JpegCodec> DisplayJpeg;         // main thread only
    std::unique_ptr<ThumbThread> Worker;

    // The rows of ListBox2.
    ConversionList& conversionList() { return *m_conversionList; }

    QString statusText() const;
    void setStatusText(const QString& text);

    void UpdateStatus();
    void ApplyThumbSize(int size);
    void OpenDir();
    // The folder, or the folder of the first picture with the pictures put into the conversion list
    // in their order, as given on the command line. Anything else given is left alone.
    void openFromArguments(const std::vector<QByteArray>& arguments);
    void ClearCatalogue();
    void Start();
    void Stop();
    bool Running() const;
    void ClearDisplayCache();

    void btnAddClick();
    void tbSizeChange();
    void viewMainMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void viewMainSelecting(int count);
    void viewMainCellPaint(QPainter& canvas, const QRect& cell, int idxA, qint64 idx, TsvItemState state);
    void CMUpdateView();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    QString DownloadAddress();
    void ListBox2DblClick();
    bool ListBox2DragOver(QObject* source) const;
    void ListBox2DragDrop(QObject* source, QPoint point);
    void AddAll1Click();
    void ClearAll1Click();
    void Add1Click() { Button1Click(); }
    void Remove1Click() { Button2Click(); }
    void Up1Click() { Button3Click(); }
    void Down1Click() { Button4Click(); }
    void Preview1Click() { ListBox2DblClick(); }

    // The stored thumbnail of each path that lies in the open folder and has one; an empty array
    // for every other path.
    std::vector<QByteArray> storedThumbnails(const QList<QByteArray>& paths) const;
    // The screen area of the balloon tips still open, frames included; empty without one.
    QRect openTipsArea() const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QByteArray listPathOf(qint64 catalogueIndex) const;
    void freeRecords();
    // The rest of "&Convert..." once the printers are known.
    void convertWithPrinters(const QStringList& printers);
    // What "Open..." does once a folder is chosen ("" when none was).
    void openChosenFolder(const QByteArray& chosen);
    bool conversionListEvent(QEvent* event);
    // Files dragged from a file manager onto the grid or the list; false for every other event.
    bool fileManagerDropEvent(QObject* watched, QEvent* event);
    void dropPictures(const DroppedFiles& dropped);
    void createControls();
    void createBottomPanel();
    void createPopupMenu();
    void connectHandlers();
    void FormCreate();
    void FormDestroy();

    AppServices m_services;
    // "&Convert..." waiting for the print server's list: a later click waits for the same answer,
    // and an answer after the time limit (or a second one) is dropped by its generation.
    struct {
        bool asking = false;
        int generation = 0;
    } m_printerQuestion;
    CellPalette m_cellPalette;
    CaptionCache m_captions; // main thread only
    std::unique_ptr<ConversionList> m_conversionList;
    std::unique_ptr<GridCountersOfView> m_gridCounters;
    std::unique_ptr<MainThreadHost> m_workerHost;
    // Stored thumbnails kept between runs; none when switched off or unusable.
    std::unique_ptr<ThumbCache> m_thumbCache;
    std::unique_ptr<StoredThumbBuilder> m_builder;
    // The further decode threads' own codecs and builders, one each for every core past the first.
    std::vector<std::unique_ptr<JpegCodec>> m_helperCodecs;
    std::vector<std::unique_ptr<StoredThumbBuilder>> m_helperBuilders;
    // Set by Stop, read by the worker between records and by its decoder between rows.
    std::atomic<bool> m_stopWorker{false};
    // Whether the file manager's drag under way holds what its target takes.
    bool m_fileDropWanted = false;
};

} // namespace qm
