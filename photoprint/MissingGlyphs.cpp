#include "photoprint/MissingGlyphs.h"

#include <QStringList>

namespace qm {

namespace {

// Names beyond this many are counted, not listed.
constexpr qsizetype ListedNames = 5;

} // namespace

QString missingGlyphsNotice(const PdfDocument& document)
{
    QStringList names;
    QStringList packages;
    for (const PdfPage& page : document.pages)
        for (const PdfText& text : page.texts) {
            if (text.caption.missing.isEmpty())
                continue;
            if (!names.contains(text.caption.text))
                names += text.caption.text;
            for (const char32_t c : text.caption.missing.toUcs4())
                if (!packages.contains(fontPackageFor(c)))
                    packages += fontPackageFor(c);
        }
    if (names.isEmpty())
        return {};
    const qsizetype more = names.size() - ListedNames;
    if (more > 0)
        names = names.mid(0, ListedNames) << QStringLiteral("%1 more").arg(more);
    packages.sort();
    return QStringLiteral("No installed font draws some characters of these names; they show as boxes: %1. "
                          "Installing %2 would add them.")
        .arg(names.join(QStringLiteral(", ")), packages.join(QStringLiteral(" and ")));
}

} // namespace qm
