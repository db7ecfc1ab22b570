/*
 * Builds a spooler job. The constructor takes the printer's default settings, puts the asked-for
 * paper into them and has the driver check them. It then makes a device context from the checked
 * settings and starts the document and its first page. newPage ends the current page and starts
 * the next, and finish ends the last page and then the document. release runs from the destructor,
 * or from a constructor that fails once the device context exists; it aborts a started, unfinished
 * document and deletes the device context.
 */
#include "platform/windows/GdiPrintJob.h"

#include "platform/windows/WidePath.h"

#include <winspool.h>

#include <cmath>
#include <stdexcept>

namespace qm {

namespace {

// The settings for the paper asked for, as the driver describes it: its own orientation, which
// the device context then has.
void setPaper(DEVMODEW& settings, const QString& media, QSizeF paper)
{
    bool numbered = false;
    const uint number = media.toUInt(&numbered);
    // dmPaperSize is a short, so only 1 to 0x7FFF can be a paper number; "" or text fails toUInt
    // and falls to a custom size.
    if (numbered && number > 0 && number <= 0x7FFF) {
        settings.dmPaperSize = short(number);
        // The width and length fields are cleared so the driver goes by the number alone.
        settings.dmFields = (settings.dmFields | DM_PAPERSIZE) & ~DWORD(DM_PAPERWIDTH | DM_PAPERLENGTH);
    } else {
        // In tenths of a millimetre.
        settings.dmPaperSize = DMPAPER_USER;
        // A point is 254/72 tenths of a millimetre: 595 points gives 595 * 254 / 72 = 2099.03,
        // rounded to 2099.
        settings.dmPaperWidth = short(std::lround(paper.width() * 254 / 72));
        settings.dmPaperLength = short(std::lround(paper.height() * 254 / 72));
        settings.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    }
    settings.dmOrientation = DMORIENT_PORTRAIT;
    settings.dmFields |= DM_ORIENTATION;
}

} // namespace

GdiPrintJob::GdiPrintJob(const QString& printer, const QString& title, const QString& media, QSizeF paper)
    : m_printer(printer)
{
    std::vector<BYTE> settings = m_printer.defaultSettings();
    setPaper(*devModeOf(settings), media, paper);
    // CreateDCW gets the driver's version of the settings, not the edited ones.
    settings = m_printer.checkedSettings(std::move(settings));
    m_dc = CreateDCW(L"WINSPOOL", m_printer.name().c_str(), nullptr, devModeOf(settings));
    if (!m_dc)
        throw std::runtime_error(spoolerError("The printer cannot be drawn on"));
    // A constructor that throws runs no destructor, so the device context made above is released
    // here.
    try {
        open(title);
    } catch (...) {
        release();
        throw;
    }
}

void GdiPrintJob::open(const QString& title)
{
    m_page = std::make_unique<GdiPage>(m_dc);
    const std::wstring document = wideText(title.toUtf8());
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = document.c_str();
    // StartDocW's result is the job's number; it is reset to 0 on failure so release does not
    // abort a document that never started.
    m_number = StartDocW(m_dc, &info);
    if (m_number <= 0) {
        m_number = 0;
        throw std::runtime_error(spoolerError("The printer did not take the job"));
    }
    if (StartPage(m_dc) <= 0)
        throw std::runtime_error(spoolerError("The printer did not take the page"));
}

GdiPrintJob::~GdiPrintJob() { release(); }

void GdiPrintJob::newPage()
{
    if (EndPage(m_dc) <= 0)
        throw std::runtime_error(spoolerError("The printer did not take the page"));
    if (StartPage(m_dc) <= 0)
        throw std::runtime_error(spoolerError("The printer did not take the next page"));
}

void GdiPrintJob::finish()
{
    if (EndPage(m_dc) <= 0)
        throw std::runtime_error(spoolerError("The printer did not take the page"));
    if (EndDoc(m_dc) <= 0)
        throw std::runtime_error(spoolerError("The printer did not take the document"));
    m_finished = true;
}

void GdiPrintJob::release()
{
    m_page.reset();
    // Only a document that was started and never finished is aborted; a finished one is left to
    // print.
    if (m_number > 0 && !m_finished && AbortDoc(m_dc) <= 0) {
        // A spooler that cannot abort the document still drops its job.
        SetJobW(m_printer.handle(), DWORD(m_number), 0, nullptr, JOB_CONTROL_DELETE);
    }
    if (m_dc)
        DeleteDC(m_dc);
    m_dc = nullptr;
    m_number = 0;
}

} // namespace qm
