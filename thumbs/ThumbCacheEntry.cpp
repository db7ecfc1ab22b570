/*
 * Turns a cache entry into a flat byte record and back. The record holds the mark, the
 * length-prefixed canonical path, the five identity fields, four 16-bit sizes, the length-prefixed
 * JPEG stream, and a raw SHA-256 over all of that. Decoding checks the mark and checksum first,
 * then walks the body with a bounded Reader, so no length field can reach into the checksum. Entry
 * file names depend only on the picture's path, so a picture keeps one file name as its file
 * changes, and the trimmer can tell entries by name alone.
 */
#include "thumbs/ThumbCacheEntry.h"

#include "platform/PathQueries.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>

namespace qm {

namespace {

// The format's version is in its last character: an entry of another version is no entry.
constexpr char Mark[] = "QMTHUMB2";
constexpr char Suffix[] = ".thumb";
constexpr int NameDigits = 40;
// Leaves out the literal's terminating NUL, so the mark takes 8 bytes on disk.
constexpr int MarkSize = sizeof Mark - 1;
constexpr int ChecksumSize = 32; // SHA-256
// A stored thumbnail is at most 255 x 255 at quality 80: far below this.
constexpr std::uint32_t MaxStreamBytes = 1 << 20;
// Checked before the path is taken, so a damaged length is refused before any copy.
constexpr std::uint32_t MaxPathBytes = 1 << 16;

template <class T>
void put(QByteArray& out, T value)
{
    // Appends the value's raw bytes in the machine's own byte order; Reader::get reads them back
    // the same way, and each field's width comes from its type at the call.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads forward through bytes; every read checks it stays inside.
class Reader {
public:
    // end is where reading must stop; decode passes the start of the checksum.
    explicit Reader(const QByteArray& bytes, qsizetype end) : m_bytes(bytes), m_end(end) {}
    template <class T>
    bool get(T& value)
    {
        // Compares the room left against the size instead of adding to m_at, so the check cannot
        // overflow.
        if (m_end - m_at < static_cast<qsizetype>(sizeof value))
            return false;
        std::memcpy(&value, m_bytes.constData() + m_at, sizeof value);
        m_at += static_cast<qsizetype>(sizeof value);
        return true;
    }
    bool take(QByteArray& out, std::uint32_t length)
    {
        if (m_end - m_at < static_cast<qsizetype>(length))
            return false;
        out = m_bytes.mid(m_at, length);
        m_at += length;
        return true;
    }
    // Decode needs every body byte used, so stray bytes before the checksum make the entry no
    // entry.
    bool atEnd() const { return m_at == m_end; }

private:
    const QByteArray& m_bytes;
    qsizetype m_end;
    qsizetype m_at = 0;
};

} // namespace

std::optional<FileIdentity> fileIdentityOf(const QByteArray& path)
{
    const std::optional<FileStamp> stamp = regularFileStamp(path);
    if (!stamp)
        return std::nullopt;
    return FileIdentity{stamp->size, stamp->modifiedSeconds, stamp->modifiedNanoseconds, stamp->inode, stamp->device};
}

QByteArray encodeThumbCacheEntry(const ThumbCacheEntry& entry)
{
    QByteArray out(Mark, MarkSize);
    put(out, static_cast<std::uint32_t>(entry.picture.size()));
    out += entry.picture;
    put(out, entry.identity.size);
    put(out, entry.identity.modifiedSeconds);
    put(out, entry.identity.modifiedNanoseconds);
    put(out, entry.identity.inode);
    put(out, entry.identity.device);
    // Each size takes 16 bits; the decoder widens them back to int.
    put(out, static_cast<std::uint16_t>(entry.probedWidth));
    put(out, static_cast<std::uint16_t>(entry.probedHeight));
    put(out, static_cast<std::uint16_t>(entry.width));
    put(out, static_cast<std::uint16_t>(entry.height));
    put(out, static_cast<std::uint32_t>(entry.stream.size()));
    out += entry.stream;
    // Covers every byte written so far, mark included, and is appended as 32 raw bytes.
    out += QCryptographicHash::hash(out, QCryptographicHash::Sha256);
    return out;
}

std::optional<ThumbCacheEntry> decodeThumbCacheEntry(const QByteArray& bytes)
{
    // Anything under 40 bytes (8 mark + 32 checksum) cannot be an entry.
    if (bytes.size() < MarkSize + ChecksumSize || !bytes.startsWith(QByteArray::fromRawData(Mark, MarkSize)))
        return std::nullopt;
    const qsizetype body = bytes.size() - ChecksumSize;
    if (QCryptographicHash::hash(QByteArrayView(bytes.constData(), body), QCryptographicHash::Sha256) !=
        QByteArrayView(bytes.constData() + body, ChecksumSize))
        return std::nullopt;
    Reader reader(bytes, body);
    QByteArray mark;
    ThumbCacheEntry entry;
    std::uint32_t pathLength = 0, streamLength = 0;
    std::uint16_t probedWidth = 0, probedHeight = 0, width = 0, height = 0;
    // The mark is taken again only to step past it. The chain stops at the first failed read, and
    // each length is checked against its limit before its bytes are taken.
    const bool whole = reader.take(mark, MarkSize) && reader.get(pathLength) && pathLength <= MaxPathBytes &&
                       reader.take(entry.picture, pathLength) && reader.get(entry.identity.size) &&
                       reader.get(entry.identity.modifiedSeconds) && reader.get(entry.identity.modifiedNanoseconds) &&
                       reader.get(entry.identity.inode) && reader.get(entry.identity.device) &&
                       reader.get(probedWidth) && reader.get(probedHeight) && reader.get(width) && reader.get(height) &&
                       reader.get(streamLength) && streamLength <= MaxStreamBytes &&
                       reader.take(entry.stream, streamLength) && reader.atEnd();
    // A zero size or an empty stream is no thumbnail, so it is refused even under a good checksum.
    if (!whole || probedWidth == 0 || probedHeight == 0 || width == 0 || height == 0 || entry.stream.isEmpty())
        return std::nullopt;
    entry.probedWidth = probedWidth;
    entry.probedHeight = probedHeight;
    entry.width = width;
    entry.height = height;
    return entry;
}

QByteArray thumbCacheEntryName(const QByteArray& picture)
{
    // The first 40 hex digits (20 bytes) of the path's SHA-256 plus ".thumb" give a 46-character
    // name.
    return QCryptographicHash::hash(picture, QCryptographicHash::Sha256).toHex().left(NameDigits) + Suffix;
}

bool isThumbCacheEntryName(const QByteArray& name)
{
    // sizeof Suffix counts the NUL, so the expected length is 40 + 6 = 46.
    if (name.size() != NameDigits + qsizetype(sizeof Suffix - 1) || !name.endsWith(Suffix))
        return false;
    // Only lower-case hex digits pass, as toHex produces.
    return std::all_of(name.begin(), name.begin() + NameDigits,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace qm
