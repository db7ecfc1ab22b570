/*
 * Moves an open file's handle between objects and reads a whole file in one call.
 */
#include "platform/RegularFile.h"

namespace qm {

RegularFile::RegularFile(RegularFile&& other) noexcept : m_handle(other.m_handle), m_stamp(other.m_stamp)
{
    // -1 leaves the moved-from object holding no handle, so its destructor has nothing to close.
    other.m_handle = -1;
}

QByteArray RegularFile::readAll(qint64 maxSize) const
{
    if (m_stamp.size > maxSize)
        throw FileReadError(FileReadError::Kind::TooLarge, "File too large");
    QByteArray data(static_cast<qsizetype>(m_stamp.size), Qt::Uninitialized);
    // Trimmed to what readAt returned, as the file may have shrunk since it was opened.
    data.resize(static_cast<qsizetype>(readAt(0, data.data(), m_stamp.size)));
    return data;
}

} // namespace qm
