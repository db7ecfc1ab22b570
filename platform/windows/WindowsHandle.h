/*
 * Owns one Windows handle and closes it when it goes or is reset; it moves but does not copy, and
 * what it was moved from holds INVALID_HANDLE_VALUE.
 */
#pragma once
// A Windows handle that is closed when it goes.
#include <windows.h>

#include <utility>

namespace qm {

class WindowsHandle {
public:
    WindowsHandle() = default;
    explicit WindowsHandle(HANDLE handle) : m_handle(handle) {}
    ~WindowsHandle() { reset(); }
    WindowsHandle(WindowsHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}
    WindowsHandle& operator=(WindowsHandle&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    WindowsHandle(const WindowsHandle&) = delete;
    WindowsHandle& operator=(const WindowsHandle&) = delete;

    HANDLE get() const { return m_handle; }
    // Null and INVALID_HANDLE_VALUE both count as no handle, since failing Windows calls give back
    // one or the other.
    bool isValid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    void reset()
    {
        if (isValid())
            CloseHandle(m_handle);
        // After reset the handle is INVALID_HANDLE_VALUE even if it was null, so a second reset
        // closes nothing.
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

} // namespace qm
