#pragma once
// The printers the test installs; counts how often they were asked for and keeps every job with
// its data, options and fate, a drawn job with its pages as images. Jobs are written on the print
// job's thread.
#include "platform/Printers.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qm {

class FakePrinters : public Printers {
public:
    struct Job {
        QString printer, title;
        PrinterOptions options;
        QByteArray data;
        bool finished = false;
        bool cancelled = false;
        QByteArray option(const char* name) const
        {
            for (const auto& [key, value] : options)
                if (key == name)
                    return value;
            return {};
        }
    };

    struct DrawnJob {
        QString printer, title;
        PrinterOptions options;
        QSizeF paper;
        std::vector<QImage> pages; // each as drawn, at drawnDpi
        bool finished = false;
        bool aborted = false;
    };

    bool builtInPdfPrinter() const override { return names.contains(BuiltInPdfPrinter); }
    QStringList installedPrinterNames() override
    {
        ++enumerations;
        if (duringListing)
            duringListing();
        return names;
    }
    QString defaultPrinter() override { return defaultName; }
    std::vector<PrinterDescription> describedPrinters() override
    {
        ++enumerations;
        if (duringListing)
            duringListing();
        std::vector<PrinterDescription> all;
        for (const QString& name : names)
            all.push_back(descriptions.count(name) ? descriptions.at(name) : PrinterDescription{name, {}, {}});
        return all;
    }
    PrinterPapers papersOf(const QString& printer) override
    {
        if (duringPapers)
            duringPapers();
        return paperLists.count(printer) ? paperLists.at(printer) : PrinterPapers{};
    }
    std::unique_ptr<PrinterJob> startPdfJob(const QString& printer, const QString& title,
                                            const PrinterOptions& options) override
    {
        const std::lock_guard lock(mutex);
        jobs.push_back(std::make_shared<Job>(Job{printer, title, options, {}, false, false}));
        return std::make_unique<FakeJob>(*this, jobs.back(), static_cast<int>(jobs.size()) + 41);
    }
    bool takesDrawnPages(const QString& printer) const override { return drawingPrinters.contains(printer); }
    std::unique_ptr<DrawnPrinterJob> startDrawnJob(const QString& printer, const QString& title,
                                                   const PrinterOptions& options, QSizeF paper) override
    {
        if (!drawingPrinters.contains(printer))
            return Printers::startDrawnJob(printer, title, options, paper);
        const std::lock_guard lock(mutex);
        drawnJobs.push_back(std::make_shared<DrawnJob>(DrawnJob{printer, title, options, paper, {}, false, false}));
        return std::make_unique<FakeDrawnJob>(*this, drawnJobs.back(), static_cast<int>(drawnJobs.size()) + 70);
    }
    PrinterJobState jobState(const QString&, int) override
    {
        const std::lock_guard lock(mutex);
        return state;
    }
    // What the queue says of every job from now on; asked on other threads.
    void setState(const PrinterJobState& now)
    {
        const std::lock_guard lock(mutex);
        state = now;
    }

    // A copy of job i whose data shares no buffer with the job, which may still be writing.
    Job job(size_t i)
    {
        const std::lock_guard lock(mutex);
        Job copy = *jobs.at(i);
        copy.data = QByteArray(copy.data.constData(), copy.data.size());
        return copy;
    }
    size_t jobCount()
    {
        const std::lock_guard lock(mutex);
        return jobs.size();
    }
    // A copy of drawn job i, its pages as far as they are drawn.
    DrawnJob drawnJob(size_t i)
    {
        const std::lock_guard lock(mutex);
        return *drawnJobs.at(i);
    }
    size_t drawnJobCount()
    {
        const std::lock_guard lock(mutex);
        return drawnJobs.size();
    }

    QStringList names;
    QString defaultName;
    std::map<QString, PrinterDescription> descriptions; // by queue name; the others have none
    std::map<QString, PrinterPapers> paperLists;        // by queue name
    QStringList drawingPrinters;                        // the printers that take drawn pages
    double drawnDpi = 36;                               // the resolution of their pages
    // Their pages stand long edge across, as a driver's that describes the paper so.
    bool drawnLongEdgeAcross = false;
    std::atomic<int> enumerations{0};
    // Called on the job's thread before each write: a test holds a job there to stop it midway.
    std::function<void()> beforeWrite;
    // Called on the asking thread inside every listing: a test holds the server there, or throws.
    std::function<void()> duringListing;
    // Called on the asking thread inside every paper query: a test throws there.
    std::function<void()> duringPapers;
    // Called on the job's thread when an unfinished job is cancelled: a test holds the server there.
    std::function<void()> duringCancel;
    // Called on the job's thread when a drawn job ends a page for the next: a test holds it there.
    std::function<void()> beforeNewPage;

private:
    class FakeJob : public PrinterJob {
    public:
        FakeJob(FakePrinters& owner, std::shared_ptr<Job> job, int number)
            : m_owner(owner), m_job(std::move(job)), m_number(number)
        {
        }
        ~FakeJob() override
        {
            if (!m_job->finished && m_owner.duringCancel)
                m_owner.duringCancel();
            const std::lock_guard lock(m_owner.mutex);
            m_job->cancelled = !m_job->finished;
        }
        int number() const override { return m_number; }
        void write(const char* data, std::size_t size) override
        {
            if (m_owner.beforeWrite)
                m_owner.beforeWrite();
            const std::lock_guard lock(m_owner.mutex);
            m_job->data.append(data, static_cast<qsizetype>(size));
        }
        void finish() override
        {
            const std::lock_guard lock(m_owner.mutex);
            m_job->finished = true;
        }

    private:
        FakePrinters& m_owner;
        std::shared_ptr<Job> m_job;
        int m_number;
    };

    class FakeDrawnJob : public DrawnPrinterJob {
    public:
        FakeDrawnJob(FakePrinters& owner, std::shared_ptr<DrawnJob> job, int number)
            : m_owner(owner), m_job(std::move(job)), m_number(number)
        {
            startPage();
        }
        ~FakeDrawnJob() override
        {
            const std::lock_guard lock(m_owner.mutex);
            m_job->aborted = !m_job->finished;
        }
        int number() const override { return m_number; }
        QPaintDevice& page() override { return m_page; }
        void newPage() override
        {
            if (m_owner.beforeNewPage)
                m_owner.beforeNewPage();
            endPage();
            startPage();
        }
        void finish() override
        {
            endPage();
            const std::lock_guard lock(m_owner.mutex);
            m_job->finished = true;
        }

    private:
        void startPage()
        {
            const double dpi = m_owner.drawnDpi;
            QSizeF sheet = m_job->paper;
            if (m_owner.drawnLongEdgeAcross != (sheet.width() > sheet.height()))
                sheet.transpose();
            m_page = QImage(qRound(sheet.width() * dpi / 72), qRound(sheet.height() * dpi / 72), QImage::Format_RGB32);
            m_page.fill(Qt::white);
            m_page.setDotsPerMeterX(qRound(dpi / 0.0254));
            m_page.setDotsPerMeterY(qRound(dpi / 0.0254));
        }
        void endPage()
        {
            const std::lock_guard lock(m_owner.mutex);
            m_job->pages.push_back(m_page);
        }

        FakePrinters& m_owner;
        std::shared_ptr<DrawnJob> m_job;
        int m_number;
        QImage m_page;
    };

    std::mutex mutex;
    std::vector<std::shared_ptr<Job>> jobs;
    std::vector<std::shared_ptr<DrawnJob>> drawnJobs;
    PrinterJobState state;
};

} // namespace qm
