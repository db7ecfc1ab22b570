#pragma once
// A printer opened through the spooler (OpenPrinterW), closed when this goes, with the settings
// its driver starts from (its DEVMODE), from which a job's or a question's settings are made; and
// the spooler's reasons as text.
#include <QString>

#include <windows.h>

#include <string>
#include <vector>

namespace qm {

// The system's words for the calling thread's last error, after what failed: "StartDoc: ...".
std::string spoolerError(const char* what);

class SpoolerPrinter {
public:
    // Throws std::runtime_error with the spooler's reason.
    explicit SpoolerPrinter(const QString& name);
    ~SpoolerPrinter();
    SpoolerPrinter(const SpoolerPrinter&) = delete;
    SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

    HANDLE handle() const { return m_handle; }
    const std::wstring& name() const { return m_name; }

    // The driver's settings for a new document, as bytes holding a DEVMODEW and the driver's own
    // part after it. Throws std::runtime_error.
    std::vector<BYTE> defaultSettings() const;
    // The settings with what was changed in them taken in by the driver, which makes the rest
    // agree (a paper size sets its dimensions). Throws std::runtime_error.
    std::vector<BYTE> checkedSettings(std::vector<BYTE> settings) const;

private:
    std::wstring m_name;
    HANDLE m_handle = nullptr;
};

inline DEVMODEW* devModeOf(std::vector<BYTE>& settings) { return reinterpret_cast<DEVMODEW*>(settings.data()); }

} // namespace qm
