#include "pdf/StandardFont.h"

namespace qm {

namespace {

// Helvetica's advance widths for the codes 32 to 126, in thousandths of the size.
constexpr short AsciiWidths[95] = {278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
                                   556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
                                   1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
                                   667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
                                   333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
                                   556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};

// WinAnsi differs from Latin-1 in 0x80 .. 0x9F; those codes are not used here.
char winAnsiCode(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    return '?';
}

} // namespace

QByteArray winAnsiText(const QString& text)
{
    QByteArray encoded;
    for (int i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is one "?", not two.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        encoded += winAnsiCode(text[i].isLowSurrogate() ? QChar(u'?') : text[i]);
    }
    return encoded;
}

double helveticaWidth(const QByteArray& encoded, double size)
{
    double units = 0;
    for (const char c : encoded) {
        const auto code = static_cast<unsigned char>(c);
        units += code >= 32 && code <= 126 ? AsciiWidths[code - 32] : 556;
    }
    return units * size / 1000.0;
}

QByteArray fitHelvetica(const QString& text, double size, double width)
{
    QByteArray encoded = winAnsiText(text);
    if (helveticaWidth(encoded, size) <= width)
        return encoded;
    while (!encoded.isEmpty() && helveticaWidth(encoded + "...", size) > width)
        encoded.chop(1);
    return encoded + "...";
}

} // namespace qm
