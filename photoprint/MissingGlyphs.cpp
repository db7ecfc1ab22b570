#include "photoprint/MissingGlyphs.h"

#include "pdf/DrawnCaption.h"
#include "photoprint/NameList.h"

#include <QStringList>

namespace qm {

QString missingGlyphsNotice(const PdfDocument& document)
{
    QStringList names;
    std::vector<FontNeed> needs;
    for (const PdfPage& page : document.pages)
        for (const PdfText& planned : page.texts) {
            // As the PDF holds it: a font that could not be embedded leaves boxes too.
            const CaptionText caption = drawnCaption(planned).caption;
            if (caption.missing.isEmpty())
                continue;
            if (!names.contains(caption.text))
                names += caption.text;
            for (const char32_t c : caption.missing.toUcs4())
                needs.push_back(fontNeedFor(c));
        }
    if (names.isEmpty())
        return {};
    // Without a single font no name is drawn at all, not even as boxes.
    if (!anyCaptionFont())
        return QStringLiteral("No font is installed, so the names are not printed; installing %1 would add them.")
            .arg(fontsToInstall({FontNeed::Alphabets}));
    if (!anyUsableCaptionFont())
        return QStringLiteral("No installed font could be put into the PDF, so the names are not printed.");
    return QStringLiteral("No installed font draws some characters of these names; they show as boxes: %1. "
                          "Installing %2 would add them.")
        .arg(listedNames(names), fontsToInstall(needs));
}

} // namespace qm
