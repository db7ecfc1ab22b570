/*
 * Orders names by their ASCII-lowercased bytes, with plain byte order breaking ties, so any two
 * different names have a fixed order.
 */
#include "platform/FolderOrder.h"

#include <algorithm>

namespace qm {

namespace {

unsigned char asciiLower(unsigned char c)
{
    // Only A to Z change; bytes from 0x80 up stay as they are, so letters outside ASCII keep their
    // case.
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool foldedLess(const QByteArray& a, const QByteArray& b)
{
    // Compared as unsigned bytes, so bytes above 127 sort after all of ASCII.
    const auto* pa = reinterpret_cast<const unsigned char*>(a.constData());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.constData());
    return std::lexicographical_compare(pa, pa + a.size(), pb, pb + b.size(),
                                        [](unsigned char x, unsigned char y) { return asciiLower(x) < asciiLower(y); });
}

} // namespace

bool folderOrderLess(const QByteArray& a, const QByteArray& b)
{
    if (foldedLess(a, b))
        return true;
    // Names equal after folding fall back to byte order: "Abc" sorts before "abc" because 'A' (65)
    // is less than 'a' (97).
    return !foldedLess(b, a) && a < b;
}

} // namespace qm
