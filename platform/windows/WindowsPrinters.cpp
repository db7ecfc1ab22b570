/*
 * Answers the program's questions about Windows printers: names, descriptions and the default from
 * QPrinterInfo, papers and margins from the driver, and job states from the spooler. papersOf
 * opens the printer, takes its driver's default settings, asks for its paper numbers, names and
 * sizes, and makes an information context for each paper to measure its margins. Jobs are only
 * drawn: startDrawnJob hands the "media" option to a GdiPrintJob, and a PDF job throws.
 */
#include "platform/windows/WindowsPrinters.h"

#include "platform/windows/GdiPrintJob.h"
#include "platform/windows/SpoolerJobState.h"
#include "platform/windows/SpoolerPrinter.h"

#include <QPrinterInfo>

#include <winspool.h>

#include <cmath>
#include <stdexcept>

namespace qm {

namespace {

// Device pixels at that resolution in hundredths of a millimetre.
int hundredthsOfMm(int pixels, int dotsPerInch) { return int(std::lround(pixels * 2540.0 / dotsPerInch)); }

// What the driver cannot print on at each edge of a paper, found on a device context made for it.
void setMargins(PrinterMedia& media, HDC dc)
{
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // A context without a resolution leaves the margins as they were.
    if (dpiX <= 0 || dpiY <= 0)
        return;
    const int left = GetDeviceCaps(dc, PHYSICALOFFSETX), top = GetDeviceCaps(dc, PHYSICALOFFSETY);
    // The printable area lies at an offset inside the physical page; what is left after it is the
    // far margin. At 600 dpi, width 5100, offset 100 and printable 4900 leave 100 pixels, 100 *
    // 2540 / 600 = 423 hundredths of a millimetre.
    const int right = GetDeviceCaps(dc, PHYSICALWIDTH) - left - GetDeviceCaps(dc, HORZRES);
    const int bottom = GetDeviceCaps(dc, PHYSICALHEIGHT) - top - GetDeviceCaps(dc, VERTRES);
    media.left = hundredthsOfMm(left, dpiX);
    media.top = hundredthsOfMm(top, dpiY);
    // A negative remainder is taken as no margin.
    media.right = hundredthsOfMm(std::max(0, right), dpiX);
    media.bottom = hundredthsOfMm(std::max(0, bottom), dpiY);
}

// The driver's answer to a question about its papers, count items of itemSize; empty when it has
// none to give.
std::vector<BYTE> paperCapability(const SpoolerPrinter& printer, std::vector<BYTE>& settings, WORD capability,
                                  size_t itemSize, int count)
{
    std::vector<BYTE> answer(itemSize * size_t(count));
    // An answer of another count than asked means the lists would not line up item for item, so it
    // is dropped.
    if (DeviceCapabilitiesW(printer.name().c_str(), nullptr, capability, reinterpret_cast<wchar_t*>(answer.data()),
                            devModeOf(settings)) != count)
        return {};
    return answer;
}

} // namespace

QStringList WindowsPrinters::installedPrinterNames()
{
    // The built-in PDF printer comes first, ahead of the system's printers.
    QStringList names{BuiltInPdfPrinter};
    names += QPrinterInfo::availablePrinterNames();
    return names;
}

QString WindowsPrinters::defaultPrinter() { return QPrinterInfo::defaultPrinterName(); }

std::vector<PrinterDescription> WindowsPrinters::describedPrinters()
{
    std::vector<PrinterDescription> all;
    for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters())
        all.push_back(
            PrinterDescription{printer.printerName(), printer.description().trimmed(), printer.location().trimmed()});
    return all;
}

PrinterPapers WindowsPrinters::papersOf(const QString& printer)
{
    // Opening the printer or reading its settings throws std::runtime_error, which goes to the
    // caller.
    const SpoolerPrinter spooler(printer);
    std::vector<BYTE> defaults = spooler.defaultSettings();
    // With no buffer the call gives how many papers there are; zero or an error gives no papers.
    const int count = DeviceCapabilitiesW(spooler.name().c_str(), nullptr, DC_PAPERS, nullptr, devModeOf(defaults));
    PrinterPapers papers;
    if (count <= 0)
        return papers;
    // Numbers, names of 64 characters at most, and sizes in tenths of a millimetre, portrait.
    const std::vector<BYTE> numbers = paperCapability(spooler, defaults, DC_PAPERS, sizeof(WORD), count);
    const std::vector<BYTE> names = paperCapability(spooler, defaults, DC_PAPERNAMES, 64 * sizeof(wchar_t), count);
    const std::vector<BYTE> sizes = paperCapability(spooler, defaults, DC_PAPERSIZE, sizeof(POINT), count);
    // If any list cannot be had, the papers stay empty rather than mismatched.
    if (numbers.empty() || names.empty() || sizes.empty())
        return papers;
    for (int i = 0; i < count; ++i) {
        const WORD number = reinterpret_cast<const WORD*>(numbers.data())[i];
        const wchar_t* name = reinterpret_cast<const wchar_t*>(names.data()) + 64 * i;
        const POINT size = reinterpret_cast<const POINT*>(sizes.data())[i];
        PrinterMedia media;
        media.name = QString::number(number);
        media.label = QString::fromWCharArray(name, int(wcsnlen(name, 64))).trimmed();
        // Tenths of a millimetre times 10 gives hundredths: an A4 of 2100 by 2970 becomes 21000 by
        // 29700.
        media.width = int(size.x) * 10;
        media.length = int(size.y) * 10;
        std::vector<BYTE> settings = defaults;
        DEVMODEW& mode = *devModeOf(settings);
        mode.dmPaperSize = short(number);
        mode.dmOrientation = DMORIENT_PORTRAIT;
        // The paper is chosen by its number alone: clearing the width and length fields keeps a
        // custom size in the defaults from overriding it.
        mode.dmFields = (mode.dmFields | DM_PAPERSIZE | DM_ORIENTATION) & ~DWORD(DM_PAPERWIDTH | DM_PAPERLENGTH);
        // An information context reads the device's measures without starting a job; if it cannot
        // be made, the paper keeps the margins PrinterMedia starts with.
        if (const HDC dc = CreateICW(L"WINSPOOL", spooler.name().c_str(), nullptr, &mode)) {
            setMargins(media, dc);
            DeleteDC(dc);
        }
        papers.media.push_back(media);
    }
    // The default paper is named only when its number is among the listed papers.
    const QString chosen = QString::number(devModeOf(defaults)->dmPaperSize);
    for (const PrinterMedia& media : papers.media)
        if (media.name == chosen)
            papers.defaultMedia = chosen;
    return papers;
}

std::unique_ptr<PrinterJob> WindowsPrinters::startPdfJob(const QString& printer, const QString&, const PrinterOptions&)
{
    throw std::runtime_error(printer.toStdString() + " takes its pages as drawings, not as a PDF");
}

std::unique_ptr<DrawnPrinterJob> WindowsPrinters::startDrawnJob(const QString& printer, const QString& title,
                                                                const PrinterOptions& options, QSizeF sheet)
{
    QString media;
    // The last "media" option wins; with none, media stays empty.
    for (const auto& [name, value] : options)
        if (name == "media")
            media = QString::fromUtf8(value);
    return std::make_unique<GdiPrintJob>(printer, title, media, sheet);
}

PrinterJobState WindowsPrinters::jobState(const QString& printer, int job)
{
    try {
        const SpoolerPrinter spooler(printer);
        DWORD needed = 0;
        // The first call, with no buffer, only asks for the size the level-1 record and its
        // strings need.
        if (!GetJobW(spooler.handle(), DWORD(job), 1, nullptr, 0, &needed) &&
            GetLastError() == ERROR_INSUFFICIENT_BUFFER && needed > 0) {
            std::vector<BYTE> buffer(needed);
            if (GetJobW(spooler.handle(), DWORD(job), 1, buffer.data(), needed, &needed)) {
                const auto* info = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
                return spoolerJobState(info->Status, info->pStatus);
            }
        }
        // The spooler lists a job until it has printed or been deleted: a job it no longer knows is
        // done. No access, or a spooler that does not answer, tells nothing: the page asks again.
        const DWORD error = GetLastError();
        if (error == ERROR_ACCESS_DENIED || error == RPC_S_SERVER_UNAVAILABLE || error == RPC_S_CALL_FAILED ||
            error == ERROR_NOT_ENOUGH_MEMORY)
            return {};
        // Any other error, or a first call that did not ask for a larger buffer, ends here as a
        // completed job.
        PrinterJobState gone;
        gone.kind = PrinterJobState::Kind::Completed;
        return gone;
    } catch (const std::runtime_error&) {
        return {}; // the printer cannot be asked now; the page asks again
    }
}

} // namespace qm
