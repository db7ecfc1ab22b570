/*
 * Drives a PhotoPrintingWizard offscreen through four cases and prints one line for each: opening
 * it on a folder's pictures, Select All on 3,000 pictures, writing about 2 GB to a PDF, and a stop
 * after one second of writing. Bench stubs its services: the only printer is the built-in PDF one,
 * the shell does nothing, and every save goes to one path in a temporary folder. The cases run on
 * the GUI thread and turn the event loop through runUntil. StallWatch takes the longest gap
 * between 1 ms timer ticks as the longest time the loop was kept from turning.
 */
#include "bench/WizardBench.h"

#include "bench/BenchCatalogue.h"
#include "platform/PrinterService.h"
#include "platform/Shell.h"
#include "platform/linux/NiceThreadPriority.h"
#include "wizard/PhotoPrintingWizard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/stat.h>

namespace qm {

namespace {

class BuiltInOnly : public Printers {
public:
    bool builtInPdfPrinter() const override { return true; }
    QStringList installedPrinterNames() override { return {BuiltInPdfPrinter}; }
    QString defaultPrinter() override { return {}; }
    std::vector<PrinterDescription> describedPrinters() override { return {}; }
    PrinterPapers papersOf(const QString&) override { return {}; }
    std::unique_ptr<PrinterJob> startPdfJob(const QString&, const QString&, const PrinterOptions&) override
    {
        // Starting a job on any printer queue throws.
        throw std::runtime_error("no queue");
    }
    PrinterJobState jobState(const QString&, int) override { return {}; }
};

class NoShell : public Shell {
public:
    void execute(QWidget*, const QString&, const QByteArray&, const QByteArray&, const QByteArray&, int) override {}
    void openDocument(QWidget*, const QByteArray&, std::function<void()>) override {}
};

// The longest wait between two turns of the event loop while it watches, from a timer that asks to
// run every millisecond.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_sinceLast.restart()); });
    }
    void start()
    {
        // Resetting here makes a second start() measure from that moment only.
        m_longest = 0;
        m_sinceLast.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_longest = 0;
};

// Turns the event loop until done() or the limit.
template <class Done>
bool runUntil(Done done, int limitMs = 600000)
{
    QElapsedTimer clock;
    clock.start();
    // Each processEvents call lasts at most 5 ms, so done() is checked often; the limit of 600000
    // ms is ten minutes.
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // false means the limit ran out first; the callers do not check it.
    return done();
}

struct Bench {
    BuiltInOnly printers;
    PrinterService printerService{printers, {}};
    NoShell shell;
    NiceThreadPriority priority;
    QByteArray saveTo;

    std::unique_ptr<PhotoPrintingWizard> open(const QList<QByteArray>& paths)
    {
        return std::make_unique<PhotoPrintingWizard>(
            paths, PhotoPrintingWizard::Services{
                       printerService, shell, priority, [this](QWidget*, const QByteArray&) { return saveTo; }, {}});
    }
};

class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Once any Paint event reaches the viewport, painted stays true; returning false lets the
        // viewport still handle the event.
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

void openCase(Bench& bench, const QList<QByteArray>& paths)
{
    StallWatch stalls;
    stalls.start();
    QElapsedTimer clock;
    clock.start();
    auto wizard = bench.open(paths);
    int built = 0;
    QObject::connect(&wizard->pictures(), &WizardPictures::thumbnailReady, [&built] { ++built; });
    FirstPaint paint;
    auto* list = wizard->findChild<QListWidget*>(QStringLiteral("pictureList"));
    list->viewport()->installEventFilter(&paint);
    wizard->show();
    runUntil([&] { return paint.painted; });
    // Measured from before the wizard was built, so first_paint_ms includes construction.
    const qint64 firstPaint = clock.elapsed();
    // The stall watch restarts, so its figure covers thumbnail building after the first paint; the
    // clock keeps running, so thumbs_ms counts from the opening.
    stalls.start();
    runUntil([&] { return built == paths.size(); });
    std::printf("wizard_open files=%lld first_paint_ms=%lld thumbs_ms=%lld longest_stall_ms=%lld\n",
                static_cast<long long>(paths.size()), static_cast<long long>(firstPaint),
                static_cast<long long>(clock.elapsed()), static_cast<long long>(stalls.longestMs()));
}

void selectCase(Bench& bench, const QList<QByteArray>& paths)
{
    QList<QByteArray> many;
    // Cycles through the folder's paths until there are 3000 entries, repeating files as needed.
    while (many.size() < 3000)
        many.append(paths.at(many.size() % paths.size()));
    QElapsedTimer clock;
    clock.start();
    auto wizard = bench.open(many);
    wizard->show();
    // One pass of events, so open_ms includes showing the window.
    QCoreApplication::processEvents();
    const qint64 opened = clock.elapsed();
    // Select All ticks what is read: the headers are read on a thread of their own.
    runUntil([&] { return wizard->pictures().allInspected(); });
    const qint64 inspected = clock.elapsed();
    // Clear All first, so Select All starts with nothing chosen.
    wizard->findChild<QPushButton*>(QStringLiteral("clearAll"))->click();
    QCoreApplication::processEvents();
    clock.restart();
    wizard->findChild<QPushButton*>(QStringLiteral("selectAll"))->click();
    // select_all_ms covers the click and one pass of events after it.
    QCoreApplication::processEvents();
    std::printf("wizard_select pictures=%lld open_ms=%lld inspected_ms=%lld select_all_ms=%lld chosen=%d\n",
                static_cast<long long>(many.size()), static_cast<long long>(opened), static_cast<long long>(inspected),
                static_cast<long long>(clock.elapsed()), wizard->pictures().chosenCount());
}

// Enough copies of the pictures for about 2 GB.
QList<QByteArray> twoGigabytes(const QList<QByteArray>& paths)
{
    QList<QByteArray> list;
    qint64 bytes = 0;
    // 2LL << 30 is 2147483648 bytes; with 10 MB pictures this takes 205 entries. A path that
    // cannot be stat'ed adds 0 bytes.
    for (int i = 0; bytes < (2LL << 30); ++i) {
        const QByteArray& path = paths.at(i % paths.size());
        struct stat st;
        bytes += ::stat(path.constData(), &st) == 0 ? st.st_size : 0;
        list.append(path);
    }
    return list;
}

void writeCase(Bench& bench, const QList<QByteArray>& paths, bool stopMidway)
{
    auto wizard = bench.open(twoGigabytes(paths));
    wizard->show();
    wizard->next();
    wizard->next();
    StallWatch stalls;
    stalls.start();
    QElapsedTimer clock;
    clock.start();
    // Only this third next() is timed, together with the writing it starts.
    wizard->next();
    runUntil([&] { return wizard->jobRunning(); });
    if (stopMidway) {
        // Lets the job write for one second before the wizard is rejected.
        runUntil([&] { return clock.elapsed() > 1000; });
        clock.restart();
        wizard->reject();
        runUntil([&] { return !wizard->isVisible(); });
        struct stat st;
        std::printf("wizard_stop stop_to_closed_ms=%lld pdf_left=%d\n", static_cast<long long>(clock.elapsed()),
                    ::stat(bench.saveTo.constData(), &st) == 0 ? 1 : 0);
        return;
    }
    runUntil([&] { return wizard->currentId() == PhotoPrintingWizard::DonePage; });
    std::printf("wizard_write bytes=%lld ms=%lld longest_stall_ms=%lld\n",
                static_cast<long long>(wizard->outcome().bytes), static_cast<long long>(clock.elapsed()),
                static_cast<long long>(stalls.longestMs()));
    // Removed so the stop case starts without the file, and pdf_left shows only what the stop
    // left.
    std::remove(bench.saveTo.constData());
}

} // namespace

int runWizardBench(const QByteArray& folder)
{
    BenchCatalogue catalogue = scanForBench(folder);
    QList<QByteArray> paths;
    for (const auto& record : catalogue.records)
        paths.append(catalogue.folder + record->FileName);
    if (paths.isEmpty()) {
        std::fprintf(stderr, "quillmere-bench: no pictures in %s\n", folder.constData());
        return 1;
    }
    QTemporaryDir out;
    Bench bench;
    bench.saveTo = QFile::encodeName(out.path()) + "/bench.pdf";
    openCase(bench, paths);
    selectCase(bench, paths);
    writeCase(bench, paths, false);
    writeCase(bench, paths, true);
    return 0;
}

} // namespace qm
