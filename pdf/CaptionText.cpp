#include "pdf/CaptionText.h"

#include "pdf/CaptionFonts.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <fribidi.h>
#include <hb-ot.h>

#include <algorithm>

namespace qm {

namespace {

// The longest ending after a dot that counts as the name's extension when a caption is shortened.
constexpr int MaxExtension = 8;

// A stretch of characters drawn in one font, one script and one direction.
struct Item {
    int start = 0;
    int length = 0;
    int font = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    FriBidiLevel level = 0;
};

bool isRealScript(hb_script_t script)
{
    return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
}

std::vector<FriBidiLevel> bidiLevels(const std::vector<char32_t>& text)
{
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    fribidi_get_bidi_types(chars, n, types.data());
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    // Captions run left to right like the sheet they are on: a right-to-left name reads right to
    // left within it, and its extension stands at its right end like every other caption's.
    FriBidiParType direction = FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), 0);
    return levels;
}

// Splits the text where its font, script or direction changes. Characters no font draws go with
// their neighbours' font, which draws its missing-glyph box for them.
std::vector<Item> itemize(const std::vector<char32_t>& text, const CaptionFonts& fonts, const std::vector<bool>& usable)
{
    const std::vector<FriBidiLevel> levels = bidiLevels(text);
    std::vector<hb_script_t> scripts(text.size());
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    hb_script_t last = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < text.size(); ++i) {
        const hb_script_t own = hb_unicode_script(unicode, text[i]);
        last = isRealScript(own) ? own : last;
        scripts[i] = last;
    }
    // Leading punctuation and digits take the script of what follows them.
    const auto firstReal = std::find_if(scripts.begin(), scripts.end(), isRealScript);
    if (firstReal != scripts.end())
        std::fill(scripts.begin(), firstReal, *firstReal);

    std::vector<Item> items;
    const int first = static_cast<int>(std::find(usable.begin(), usable.end(), true) - usable.begin());
    int previous = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        // The font of the character before goes on as long as it can: marks stay on their letters.
        int font = fonts.fontFor(text[i], previous, usable);
        if (font < 0)
            font = previous >= 0 ? previous : first;
        previous = font;
        if (items.empty() || items.back().font != font || items.back().script != scripts[i] ||
            items.back().level != levels[i])
            items.push_back(Item{static_cast<int>(i), 0, font, scripts[i], levels[i]});
        ++items.back().length;
    }
    return items;
}

// Puts the items in the order they stand on the line, left to right: from the highest level down
// to the lowest odd one, every stretch at that level or above is reversed.
void reorderVisually(std::vector<Item>& items)
{
    if (items.empty())
        return;
    FriBidiLevel highest = 0;
    FriBidiLevel lowestOdd = 255;
    for (const Item& item : items) {
        highest = std::max(highest, item.level);
        if (item.level % 2 == 1)
            lowestOdd = std::min(lowestOdd, item.level);
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (auto it = items.begin(); it != items.end();) {
            if (it->level < level) {
                ++it;
                continue;
            }
            const auto end = std::find_if(it, items.end(), [&](const Item& item) { return item.level < level; });
            std::reverse(it, end);
            it = end;
        }
    }
}

CaptionRun shapeItem(const std::vector<char32_t>& text, const Item& item)
{
    const CaptionFont& font = CaptionFonts::shared().font(item.font);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(item.start), item.length);
    hb_buffer_set_direction(buffer, item.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, item.script);
    hb_buffer_set_language(buffer, hb_language_get_default());
    hb_shape(font.font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);

    // Each cluster's characters go with the first of its glyphs on the line.
    std::vector<unsigned> starts;
    for (unsigned g = 0; g < count; ++g)
        starts.push_back(infos[g].cluster);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const auto itemEnd = static_cast<unsigned>(item.start + item.length);
    std::vector<bool> given(starts.size(), false);

    CaptionRun run;
    run.font = item.font;
    const double em = font.unitsPerEm;
    for (unsigned g = 0; g < count; ++g) {
        CaptionGlyph glyph;
        glyph.glyph = infos[g].codepoint;
        glyph.advance = positions[g].x_advance / em;
        glyph.xOffset = positions[g].x_offset / em;
        glyph.yOffset = positions[g].y_offset / em;
        const size_t k =
            static_cast<size_t>(std::lower_bound(starts.begin(), starts.end(), infos[g].cluster) - starts.begin());
        if (!given[k]) {
            given[k] = true;
            const unsigned end = k + 1 < starts.size() ? starts[k + 1] : itemEnd;
            glyph.text =
                QString::fromUcs4(text.data() + infos[g].cluster, static_cast<qsizetype>(end - infos[g].cluster));
        }
        run.glyphs.push_back(std::move(glyph));
    }
    hb_buffer_destroy(buffer);
    return run;
}

void addMissing(QString& missing, const QString& characters)
{
    for (const char32_t c : characters.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (!missing.contains(one))
            missing += one;
    }
}

} // namespace

QString captionOfFileName(const QByteArray& fileName)
{
    QString text = QString::fromUtf8(fileName);
    // A control character in a name (a line break, say) would break the line or vanish. An explicit
    // embedding, override or isolate would reorder the characters after it, so a name could show
    // another extension than its own ("photo\u202Efdp.jpg" as "photogpj.pdf"): each is shown as
    // what it is, and the name keeps its characters in their order.
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            c = QChar(QChar::ReplacementCharacter);
    }
    return text.normalized(QString::NormalizationForm_C);
}

namespace {

CaptionText shapeIn(const QString& text, const std::vector<bool>& usable)
{
    const CaptionFonts& fonts = CaptionFonts::shared();
    CaptionText caption;
    caption.text = text;
    const QList<uint> ucs4 = text.toUcs4();
    const std::vector<char32_t> chars(ucs4.begin(), ucs4.end());
    if (std::find(usable.begin(), usable.end(), true) == usable.end()) {
        addMissing(caption.missing, text);
        return caption;
    }
    std::vector<Item> items = itemize(chars, fonts, usable);
    reorderVisually(items);
    for (const Item& item : items) {
        CaptionRun run = shapeItem(chars, item);
        for (const CaptionGlyph& glyph : run.glyphs) {
            caption.width += glyph.advance;
            if (glyph.glyph == 0)
                addMissing(caption.missing, glyph.text);
        }
        caption.runs.push_back(std::move(run));
    }
    return caption;
}

} // namespace

CaptionText shapeCaption(const QString& text) { return shapeIn(text, CaptionFonts::shared().usable()); }

CaptionText fitCaption(const QString& text, double size, double width)
{
    return fitCaption(text, size, width, CaptionFonts::shared().usable());
}

CaptionText fitCaption(const QString& text, double size, double width, const std::vector<bool>& usable)
{
    const auto shape = [&usable](const QString& line) { return shapeIn(line, usable); };
    CaptionText whole = shape(text);
    if (whole.width * size <= width)
        return whole;
    const qsizetype dot = text.lastIndexOf(u'.');
    const bool hasExtension = dot > 0 && text.size() - dot - 1 <= MaxExtension;
    const QString stem = hasExtension ? text.left(dot) : text;
    const QString extension = hasExtension ? text.mid(dot) : QString();
    // Cut between whole characters as the reader sees them, never inside one.
    std::vector<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, stem);
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
        bounds.push_back(at);
    const int graphemes = static_cast<int>(bounds.size()) - 1;
    const auto without = [&](int removed) {
        const int kept = graphemes - removed;
        const int head = (kept + 1) / 2;
        return shape(stem.left(bounds[static_cast<size_t>(head)]) + QChar(0x2026) +
                     stem.mid(bounds[static_cast<size_t>(graphemes - kept / 2)]) + extension);
    };
    CaptionText shortest = without(graphemes);
    if (shortest.width * size > width) {
        shortest = shape(QString(QChar(0x2026)));
        return shortest.width * size <= width ? shortest : shape(QString());
    }
    // The fewest characters removed that make it fit.
    int low = 1;
    int high = graphemes;
    while (low < high) {
        const int middle = (low + high) / 2;
        CaptionText tried = without(middle);
        if (tried.width * size <= width) {
            high = middle;
            shortest = std::move(tried);
        } else {
            low = middle + 1;
        }
    }
    return shortest;
}

namespace {

// Hands HarfBuzz's outline of one glyph, in font units, to a sink, scaled and moved to its place.
struct PlacedGlyph {
    OutlineSink& sink;
    double scale;
    QPointF origin;
    QPointF map(float x, float y) const { return {origin.x() + x * scale, origin.y() + y * scale}; }
};

hb_draw_funcs_t* glyphOutlineFunctions()
{
    static hb_draw_funcs_t* const draw = [] {
        hb_draw_funcs_t* funcs = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(
            funcs,
            [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
                const auto* g = static_cast<PlacedGlyph*>(data);
                g->sink.moveTo(g->map(x, y));
            },
            nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(
            funcs,
            [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
                const auto* g = static_cast<PlacedGlyph*>(data);
                g->sink.lineTo(g->map(x, y));
            },
            nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(
            funcs,
            [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float cx, float cy, float x, float y, void*) {
                const auto* g = static_cast<PlacedGlyph*>(data);
                g->sink.quadTo(g->map(cx, cy), g->map(x, y));
            },
            nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(
            funcs,
            [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y, float x,
               float y, void*) {
                const auto* g = static_cast<PlacedGlyph*>(data);
                g->sink.cubicTo(g->map(c1x, c1y), g->map(c2x, c2y), g->map(x, y));
            },
            nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(
            funcs,
            [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) {
                static_cast<PlacedGlyph*>(data)->sink.closeSubpath();
            },
            nullptr, nullptr);
        hb_draw_funcs_make_immutable(funcs);
        return funcs;
    }();
    return draw;
}

} // namespace

void drawCaptionOutline(const CaptionText& caption, double size, OutlineSink& sink)
{
    const CaptionFonts& fonts = CaptionFonts::shared();
    double pen = 0;
    for (const CaptionRun& run : caption.runs) {
        const CaptionFont& font = fonts.font(run.font);
        const double scale = size / font.unitsPerEm;
        for (const CaptionGlyph& glyph : run.glyphs) {
            PlacedGlyph placed{sink, scale, QPointF((pen + glyph.xOffset) * size, glyph.yOffset * size)};
            hb_font_get_glyph_shape(font.font, glyph.glyph, glyphOutlineFunctions(), &placed);
            pen += glyph.advance;
        }
    }
}

bool anyCaptionFont() { return CaptionFonts::shared().count() > 0; }

bool anyUsableCaptionFont()
{
    const std::vector<bool> usable = CaptionFonts::shared().usable();
    return std::find(usable.begin(), usable.end(), true) != usable.end();
}

FontNeed fontNeedFor(char32_t c)
{
    switch (hb_unicode_script(hb_unicode_funcs_get_default(), c)) {
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_HANGUL:
    case HB_SCRIPT_BOPOMOFO:
        return FontNeed::ChineseJapaneseKorean;
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_HEBREW:
    case HB_SCRIPT_ARABIC:
        return FontNeed::Alphabets;
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_UNKNOWN:
        return FontNeed::Symbols;
    default:
        return FontNeed::OtherScripts;
    }
}

} // namespace qm
