#pragma once
// A folder of the user's own below a base, opened once and checked: no folder from the base down
// is a link, and the program's own folders are private. Files in it are reached through what was
// opened and checked, never through a path looked up before, and only regular files are read or
// removed, so a link is never followed, shown or deleted. It knows files, not what they hold.
//
// Linux: every folder on the way is the user's own (its owner), the program's own folders are
// 0700 and its files 0600, and only files of the user's own are read or removed; entries are
// reached through the open folder. Windows: no folder on the way and no file is a reparse point
// (a symbolic link or a junction), judged on the handle that was opened; the folders stay open
// without delete sharing, so none can be renamed or swapped for a link while they are in use. The
// folders keep the access control they inherit: below the user's local application data it
// admits the user, the system and administrators alone. Files are not judged by their owner there:
// an elevated run of the program makes files owned by the administrators group.
#include <QByteArray>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class PrivateFolder {
public:
    // base/own[0]/own[1]/...; base and the folders below it are made where missing. Not open when
    // any of them is a link, not a folder, or (Linux) another user's or cannot be made private.
    // base is an absolute path.
    PrivateFolder(const QByteArray& base, const std::vector<QByteArray>& own);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool isOpen() const { return m_state != nullptr; }
    // Canonical, no trailing slash; empty when not open.
    const QByteArray& path() const { return m_path; }

    // Any thread. The whole file, when it is a regular file of at most maxBytes.
    std::optional<QByteArray> read(const QByteArray& name, qint64 maxBytes) const;
    // Any thread. Its modification time becomes now: the time it was last used.
    void markUsed(const QByteArray& name) const;
    // Writes a temporary file and renames it to name, so a reader sees the old file or the new one,
    // whole.
    bool write(const QByteArray& name, const QByteArray& bytes) const;

    struct File {
        QByteArray name;
        qint64 bytes = 0;
        struct timespec modified {};
    };
    // The regular files in the folder; none when stop said so before the end. stop is asked
    // before each file.
    std::optional<std::vector<File>> files(const std::function<bool()>& stop) const;
    // Removes the file when it is still a regular file (a link is never removed).
    bool remove(const QByteArray& name) const;

    // Whether a name is one write gives its temporary files: ".tmp-" and 16 hexadecimal digits.
    static bool isTemporaryName(const QByteArray& name);

private:
    // A fresh name for a temporary file.
    static QByteArray temporaryName();

    struct State;
    std::unique_ptr<State> m_state;
    QByteArray m_path;
};

} // namespace qm
