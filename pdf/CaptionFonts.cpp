/*
 * Builds the caption font list once. Fontconfig's sorted sans-serif fonts are walked in order, and
 * a TrueType face is kept only when it draws characters that no earlier font covers; each kept
 * face gets a HarfBuzz face and font and its own charset. fontFor picks a font by coverage among
 * those marked usable, drop sets a per-font atomic flag, usable copies the flags, and the
 * destructor frees what the constructor made.
 */
#include "pdf/CaptionFonts.h"

#include <hb-ot.h>

namespace qm {

namespace {

// The string belongs to the pattern, so it is copied into the QByteArray; empty when the pattern
// lacks the object.
QByteArray stringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, object, 0, &value) == FcResultMatch ? QByteArray(reinterpret_cast<char*>(value))
                                                                           : QByteArray();
}

// value starts at otherwise, which stands when the pattern lacks the object.
bool flagOf(FcPattern* pattern, const char* object, bool otherwise)
{
    FcBool value = otherwise;
    FcPatternGetBool(pattern, object, 0, &value);
    return value;
}

// A name for the font dictionary: the PostScript name where the font has one, in the characters a
// PDF name may hold without escapes.
QByteArray pdfNameOf(hb_face_t* face)
{
    // A zeroed 64-byte buffer: a longer name is cut short and stays terminated. Example: "My
    // Font+" becomes "MyFont", and a name with no kept character becomes "Font".
    char name[64] = {};
    unsigned length = sizeof name;
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, name);
    QByteArray cleaned;
    for (const char c : QByteArray(name))
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            cleaned += c;
    return cleaned.isEmpty() ? QByteArrayLiteral("Font") : cleaned;
}

// The face when it is one whose glyphs a PDF can embed as TrueType outlines; else null.
hb_face_t* loadTrueType(const QByteArray& file, int index)
{
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.constData());
    if (!blob)
        return nullptr;
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
    // The face keeps its own reference to the blob, so this one can go.
    hb_blob_destroy(blob);
    hb_blob_t* glyf = hb_face_reference_table(face, HB_TAG('g', 'l', 'y', 'f'));
    // A missing glyf table gives an empty blob, which is how CFF-only fonts are refused.
    const bool outlines = hb_blob_get_length(glyf) > 0 && hb_face_get_glyph_count(face) > 0;
    hb_blob_destroy(glyf);
    if (outlines)
        return face;
    hb_face_destroy(face);
    return nullptr;
}

} // namespace

CaptionFonts& CaptionFonts::shared()
{
    static CaptionFonts fonts;
    return fonts;
}

CaptionFonts::CaptionFonts()
{
    // A configuration of our own: the window's toolkit uses fontconfig on its own thread.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Trim off: every match comes back in fontconfig's order, and the coverage test below does the
    // trimming.
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    FcCharSet* covered = FcCharSetCreate();
    // Example: after DejaVu Sans, a CJK font adds its ideographs and is kept, while a second
    // Latin-only font adds nothing and is skipped.
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcPattern* candidate = sorted->fonts[i];
        int index = 0;
        FcCharSet* charset = nullptr;
        FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
        // TrueType outlines only (CFF outlines would need another kind of embedded font); no
        // colour or bitmap fonts; no named instance of a variable font.
        if (stringOf(candidate, FC_FONTFORMAT) != "TrueType" || !flagOf(candidate, FC_OUTLINE, true) ||
            flagOf(candidate, FC_COLOR, false) || index > 0xFFFF ||
            FcPatternGetCharSet(candidate, FC_CHARSET, 0, &charset) != FcResultMatch ||
            FcCharSetSubtractCount(charset, covered) == 0)
            continue;
        const QByteArray file = stringOf(candidate, FC_FILE);
        hb_face_t* face = loadTrueType(file, index);
        if (!face)
            continue;
        CaptionFont font;
        font.file = file;
        font.faceIndex = index;
        font.face = face;
        font.font = hb_font_create(face);
        font.unitsPerEm = static_cast<int>(hb_face_get_upem(face));
        font.postScriptName = pdfNameOf(face);
        // The set's charsets go with sorted below, so the font holds its own reference.
        font.coverage = FcCharSetCopy(charset);
        // Made immutable so every thread may shape with it.
        hb_font_make_immutable(font.font);
        // Merged only after the face loads, so a rejected file leaves its characters open to later
        // fonts.
        FcCharSetMerge(covered, charset, nullptr);
        m_fonts.push_back(font);
    }
    FcCharSetDestroy(covered);
    if (sorted)
        FcFontSetDestroy(sorted);
    FcConfigDestroy(config);
    // One flag per font, each starting false.
    m_dropped = std::make_unique<std::atomic<bool>[]>(m_fonts.size());
}

// Frees each font's HarfBuzz font, face and charset reference.
CaptionFonts::~CaptionFonts()
{
    for (const CaptionFont& font : m_fonts) {
        hb_font_destroy(font.font);
        hb_face_destroy(font.face);
        FcCharSetDestroy(font.coverage);
    }
}

// Trying preferred first keeps a run in one font: if fonts 0 and 1 both draw c and 1 is preferred,
// 1 is returned. usable must hold an entry for every font.
int CaptionFonts::fontFor(char32_t c, int preferred, const std::vector<bool>& usable) const
{
    const auto draws = [&](int n) {
        return n >= 0 && n < count() && usable[static_cast<size_t>(n)] &&
               FcCharSetHasChar(m_fonts[static_cast<size_t>(n)].coverage, c);
    };
    if (draws(preferred))
        return preferred;
    for (int n = 0; n < count(); ++n)
        if (draws(n))
            return n;
    return -1;
}

// A copy: a font dropped later does not change a caption already being shaped from it.
std::vector<bool> CaptionFonts::usable() const
{
    std::vector<bool> usable(m_fonts.size());
    for (size_t n = 0; n < m_fonts.size(); ++n)
        usable[n] = !m_dropped[n].load(std::memory_order_relaxed);
    return usable;
}

// n must be a font number below count().
void CaptionFonts::drop(int n) { m_dropped[static_cast<size_t>(n)].store(true, std::memory_order_relaxed); }

} // namespace qm
