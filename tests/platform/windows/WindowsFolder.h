#pragma once
// A fresh folder in the user's temporary folder for one test, removed with everything in it when
// the test ends, however long its paths and whatever script its names are in.
#include <QByteArray>

namespace qm::fixtures {

class WindowsFolder {
public:
    WindowsFolder();
    ~WindowsFolder();
    WindowsFolder(const WindowsFolder&) = delete;
    WindowsFolder& operator=(const WindowsFolder&) = delete;

    // The folder's path in the program's form: UTF-8, '/' between names.
    const QByteArray& path() const { return m_path; }
    // Writes a file of bytes at name (a path under the folder); returns its full path.
    QByteArray make(const QByteArray& name, const QByteArray& bytes) const;
    // Makes a folder at name under the folder; returns its full path.
    QByteArray makeFolder(const QByteArray& name) const;

private:
    QByteArray m_path;
};

} // namespace qm::fixtures
