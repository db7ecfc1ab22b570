/*
 * Gives each test a folder with a unique name under the user's temporary folder, and removes it
 * with everything in it when the object is destroyed. The folder's path is kept in the program's
 * form and converted with widePath for each wide call. make and makeFolder create entries below it
 * and report failures through gtest expectations rather than exceptions.
 */
#include "WindowsFolder.h"

#include "platform/windows/WidePath.h"

#include <QUuid>

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace qm::fixtures {

namespace {

// Removes the tree depth first: real subfolders are removed recursively, links to folders are
// removed as links, and files have their attributes reset to normal first so a read-only file can
// be deleted.
void removeTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L'\\' + name;
            // A link to a folder goes, not what it leads to.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                removeTree(path);
            else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryW(path.c_str());
            else if (SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL))
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // RemoveDirectoryW only removes an empty folder, so it runs after the contents have gone. It
    // also runs when the search found nothing.
    RemoveDirectoryW(folder.c_str());
}

} // namespace

WindowsFolder::WindowsFolder()
{
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    // The temporary path returned ends in a separator, so "qm-" follows it directly. Id128 writes
    // the UUID as 32 hex digits, with no braces or dashes.
    m_path = programPath(std::wstring(temporary, length)) + "qm-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    // The constructor uses EXPECT rather than ASSERT, so a failure is recorded and the test goes
    // on.
    EXPECT_TRUE(CreateDirectoryW(widePath(m_path).c_str(), nullptr)) << m_path.constData();
}

WindowsFolder::~WindowsFolder() { removeTree(widePath(m_path)); }

QByteArray WindowsFolder::make(const QByteArray& name, const QByteArray& bytes) const
{
    // name may contain '/', but the folders it names must already exist, since no parent folders
    // are made.
    const QByteArray path = m_path + '/' + name;
    const HANDLE file =
        CreateFileW(widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << path.constData();
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr));
    CloseHandle(file);
    return path;
}

QByteArray WindowsFolder::makeFolder(const QByteArray& name) const
{
    const QByteArray path = m_path + '/' + name;
    EXPECT_TRUE(CreateDirectoryW(widePath(path).c_str(), nullptr)) << path.constData();
    return path;
}

} // namespace qm::fixtures
