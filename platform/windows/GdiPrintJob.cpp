#include "platform/windows/GdiPrintJob.h"

#include "platform/windows/WidePath.h"

#include <winspool.h>

#include <cmath>
#include <stdexcept>

namespace qm {

namespace {

// The settings for sheets of the paper and size asked for, standing as the sheet does.
void setPaper(DEVMODEW& settings, const QString& media, QSizeF sheet)
{
    bool numbered = false;
    const uint paper = media.toUInt(&numbered);
    const bool landscape = sheet.width() > sheet.height();
    if (numbered && paper > 0 && paper <= 0xFFFF) {
        settings.dmPaperSize = short(paper);
        settings.dmFields = (settings.dmFields | DM_PAPERSIZE) & ~DWORD(DM_PAPERWIDTH | DM_PAPERLENGTH);
    } else {
        // Tenths of a millimetre, portrait: the orientation turns it.
        const double shortSide = std::min(sheet.width(), sheet.height()) * 254 / 72;
        const double longSide = std::max(sheet.width(), sheet.height()) * 254 / 72;
        settings.dmPaperSize = DMPAPER_USER;
        settings.dmPaperWidth = short(std::lround(shortSide));
        settings.dmPaperLength = short(std::lround(longSide));
        settings.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    }
    settings.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    settings.dmFields |= DM_ORIENTATION;
}

} // namespace

GdiPrintJob::GdiPrintJob(const QString& printer, const QString& title, const QString& media, QSizeF sheet)
    : m_printer(printer)
{
    std::vector<BYTE> settings = m_printer.defaultSettings();
    setPaper(*devModeOf(settings), media, sheet);
    settings = m_printer.checkedSettings(std::move(settings));
    m_dc = CreateDCW(L"WINSPOOL", m_printer.name().c_str(), nullptr, devModeOf(settings));
    if (!m_dc)
        throw std::runtime_error(spoolerError("The printer cannot be drawn on"));
    const std::wstring document = wideText(title.toUtf8());
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = document.c_str();
    m_number = StartDocW(m_dc, &info);
    if (m_number <= 0) {
        const std::string reason = spoolerError("The printer did not take the job");
        release();
        throw std::runtime_error(reason);
    }
    if (StartPage(m_dc) <= 0) {
        const std::string reason = spoolerError("The printer did not take the page");
        release();
        throw std::runtime_error(reason);
    }
    m_page = std::make_unique<GdiPage>(m_dc);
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
