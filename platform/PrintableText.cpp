#include "platform/PrintableText.h"

namespace qm {

namespace {

// One UTF-8 sequence at p: its code point and length, or length 0 when the byte at p starts no
// valid sequence (overlong forms and surrogates included).
struct Decoded {
    char32_t code = 0;
    qsizetype length = 0;
};

Decoded decodeOne(const unsigned char* p, qsizetype available)
{
    const unsigned first = p[0];
    if (first < 0x80)
        return {first, 1};
    // The lead byte says how many bytes follow, and the least code point that needs that many.
    const qsizetype length = (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3 : (first & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0)
        return {};
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    char32_t code = first & (0x7F >> length);
    if (length > available)
        return {};
    for (qsizetype k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return {};
        code = code << 6 | (p[k] & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, length};
}

bool reorders(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0x2028 || c == 0x2029;
}

QString escaped(const char* prefix, unsigned value, int digits)
{
    return QLatin1String(prefix) + QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

} // namespace

QString printableText(QByteArrayView bytes)
{
    QString shown;
    shown.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype at = 0; at < bytes.size();) {
        const Decoded d = decodeOne(p + at, bytes.size() - at);
        if (d.length == 0) {
            shown += escaped("\\x", p[at++], 2);
            continue;
        }
        at += d.length;
        if (d.code < 0x20 || d.code == 0x7F)
            shown += escaped("\\x", d.code, 2);
        else if ((d.code >= 0x80 && d.code < 0xA0) || reorders(d.code))
            shown += escaped("\\u", d.code, 4);
        else if (d.code > 0xFFFF)
            shown += QString::fromUcs4(&d.code, 1);
        else
            shown += QChar(static_cast<char16_t>(d.code));
    }
    return shown;
}

} // namespace qm
