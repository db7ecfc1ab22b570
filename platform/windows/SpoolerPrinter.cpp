/*
 * Opens a printer by name through the spooler, hands out its driver's default settings and has the
 * driver check changed ones. It also turns the system's last error into text for exceptions.
 * Settings travel as byte buffers of the size the driver asks for, since a driver may keep its own
 * data past the public DEVMODEW structure.
 */
#include "platform/windows/SpoolerPrinter.h"

#include "platform/windows/WidePath.h"

#include <winspool.h>

#include <stdexcept>

namespace qm {

std::string spoolerError(const char* what)
{
    // The code is read first, before FormatMessageW or LocalFree can overwrite it.
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QByteArray words = length ? utf8Text(text, int(length)).trimmed() : QByteArray();
    LocalFree(text);
    // With no system message, the reason ends as "error" and the number.
    if (words.isEmpty())
        words = "error " + QByteArray::number(quint64(code));
    return std::string(what) + ": " + words.toStdString();
}

SpoolerPrinter::SpoolerPrinter(const QString& name) : m_name(wideText(name.toUtf8()))
{
    if (!OpenPrinterW(m_name.data(), &m_handle, nullptr))
        throw std::runtime_error(spoolerError("Cannot open the printer"));
}

// The constructor throws when the open fails, so every object that exists holds an open handle.
SpoolerPrinter::~SpoolerPrinter() { ClosePrinter(m_handle); }

std::vector<BYTE> SpoolerPrinter::defaultSettings() const
{
    // Called with no buffer, the driver tells the size it needs; anything smaller than DEVMODEW
    // means failure.
    const LONG size = DocumentPropertiesW(nullptr, m_handle, const_cast<wchar_t*>(m_name.c_str()), nullptr, nullptr, 0);
    if (size < LONG(sizeof(DEVMODEW)))
        throw std::runtime_error(spoolerError("The printer's driver gives no settings"));
    std::vector<BYTE> settings(static_cast<size_t>(size));
    if (DocumentPropertiesW(nullptr, m_handle, const_cast<wchar_t*>(m_name.c_str()), devModeOf(settings), nullptr,
                            DM_OUT_BUFFER) != IDOK)
        throw std::runtime_error(spoolerError("The printer's driver gives no settings"));
    return settings;
}

std::vector<BYTE> SpoolerPrinter::checkedSettings(std::vector<BYTE> settings) const
{
    // The driver writes the settings it accepts, merged with its own, into a buffer of the same
    // size.
    std::vector<BYTE> checked(settings.size());
    if (DocumentPropertiesW(nullptr, m_handle, const_cast<wchar_t*>(m_name.c_str()), devModeOf(checked),
                            devModeOf(settings), DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK)
        throw std::runtime_error(spoolerError("The printer's driver refuses the settings"));
    return checked;
}

} // namespace qm
