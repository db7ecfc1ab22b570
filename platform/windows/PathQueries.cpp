/*
 * Answers questions about a path by opening what it names, links followed, and reading the open
 * handle's information. The answers are its final path, whether it is a folder or a regular file,
 * its stamp, and whether two paths open the same file. Each query opens the path once through look
 * and answers from that one handle.
 */
#include "platform/PathQueries.h"

#include "platform/PathText.h"
#include "platform/windows/FileInformation.h"

namespace qm {

namespace {

struct Looked {
    std::wstring path;
    WindowsHandle handle;
    std::optional<BY_HANDLE_FILE_INFORMATION> information;
};

// What path names, links followed.
Looked look(const QByteArray& path)
{
    // information stays empty when the open fails or nothing can be read from the handle; each
    // query then answers no, none or empty.
    Looked looked{absoluteWidePath(path), {}, std::nullopt};
    looked.handle = openToQuery(looked.path, true);
    if (looked.handle.isValid())
        looked.information = informationOf(looked.handle.get());
    return looked;
}

} // namespace

QByteArray canonicalPath(const QByteArray& path)
{
    const Looked looked = look(path);
    return looked.information ? finalPathOf(looked.handle.get(), looked.path) : QByteArray();
}

bool isFolder(const QByteArray& path)
{
    const Looked looked = look(path);
    return looked.information && (looked.information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isRegularFile(const QByteArray& path)
{
    const Looked looked = look(path);
    return looked.information && isRegular(looked.handle.get(), *looked.information);
}

std::optional<FileStamp> regularFileStamp(const QByteArray& path)
{
    const Looked looked = look(path);
    if (!looked.information || !isRegular(looked.handle.get(), *looked.information))
        return std::nullopt;
    return fileStampOf(*looked.information);
}

bool sameFile(const QByteArray& a, const QByteArray& b)
{
    const Looked first = look(a);
    const Looked second = look(b);
    // Only the two opens need to succeed here; the comparison works on the handles and uses no
    // information.
    return first.handle.isValid() && second.handle.isValid() && qm::sameFile(first.handle.get(), second.handle.get());
}

QByteArray localFilePath(const QUrl& url) { return pathBytes(url.toLocalFile()); }

} // namespace qm
