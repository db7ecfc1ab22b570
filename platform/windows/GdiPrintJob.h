#pragma once
// A spooler's job of drawn pages: a printer's device context made with the paper asked for, the
// document started (StartDocW gives the job's number), each page begun and ended, the document
// ended or, when it goes unfinished, aborted and its job deleted, so nothing of it prints.
#include "platform/DrawnPrinterJob.h"
#include "platform/windows/GdiPage.h"
#include "platform/windows/SpoolerPrinter.h"

#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

namespace qm {

class GdiPrintJob : public DrawnPrinterJob {
public:
    // media: the printer's number for the paper, as its papers list it ("" or a number it does not
    // have: a paper of that size, width and length in points). Throws std::runtime_error with the
    // spooler's reason.
    GdiPrintJob(const QString& printer, const QString& title, const QString& media, QSizeF paper);
    ~GdiPrintJob() override;
    GdiPrintJob(const GdiPrintJob&) = delete;
    GdiPrintJob& operator=(const GdiPrintJob&) = delete;

    int number() const override { return m_number; }
    QPaintDevice& page() override { return *m_page; }
    void newPage() override;
    void finish() override;

private:
    // Everything after the device context is made; what fails is released by the caller.
    void open(const QString& title);
    void release();

    SpoolerPrinter m_printer;
    HDC m_dc = nullptr;
    int m_number = 0;
    bool m_finished = false;
    std::unique_ptr<GdiPage> m_page;
};

} // namespace qm
