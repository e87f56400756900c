/*
 * Turns tagged UTF-8 text into lines of positioned glyphs and then into coloured quads. Changes
 * made through the setters raise one version number, and the later stages compare the version they
 * last worked from with it to decide whether to run again. Parse reads the text into characters,
 * Build places them on lines, Cut applies the overflow mode, and PlaceGlyphs makes the quads that
 * Populate hands on. Current has to run before the layout is read for drawing, because it brings
 * characters and layout up to date. Preferred sizes are measured in a separate layout, so asking
 * for them leaves the drawn one alone.
 */
#include "engine/ui/Label.h"

#include "engine/sdl/SdlText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

#include <cmath>
#include <string_view>

namespace Quellhorn::Engine {

namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr char32_t EllipsisMark = 0x2026;
// Rounding slack when comparing measured text with a rectangle.
constexpr float Slack = 0.01f;

// Reads one UTF-8 sequence at `at`, advancing it; malformed or overlong sequences and
// surrogates read as U+FFFD, one byte at a time.
char32_t DecodeUtf8(std::string_view text, size_t& at) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and break
    // the shifts and comparisons below.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one,
    // such as a stray continuation byte.
    int length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + static_cast<size_t>(length) > text.size()) {
        ++at;
        return Replacement;
    }
    // The mask keeps the lead byte's payload bits. For C2 B7 the length is 2, the mask 0x1F leaves
    // 2, and (2 << 6) | 0x37 gives U+00B7.
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(at + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // Stepping over the lead byte alone lets the byte that broke the sequence be read
            // afresh, so a valid letter there is not lost.
            ++at;
            return Replacement;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length: the lowest code that needs that many bytes. C0 80 decodes to 0, which is
    // below 0x80, so it is refused as overlong.
    static constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return Replacement;
    }
    at += static_cast<size_t>(length);
    return code;
}

// Takes six or eight hex digits without the "#". Alpha stays 255 when only six are given, so
// FF8000 becomes 255, 128, 0, 255. On failure `color` is left as it was.
bool ParseHexColor(std::string_view hex, Color& color) {
    if (hex.size() != 6 && hex.size() != 8)
        return false;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = hex[i + k];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        bytes[i / 2] = static_cast<uint8_t>(value);
    }
    color = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// Accepts a value with or without double quotes, either "#" and hex digits or one of the names
// below, matched in lower case. False makes Parse show the tag as ordinary text.
bool ParseColorValue(std::string_view value, Color& color) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#')
        return ParseHexColor(value.substr(1), color);
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named names[] = {
        {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},     {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Named& named : names)
        if (named.name == value) {
            color = named.color;
            return true;
        }
    return false;
}

// These characters are where Build may wrap, receive word spacing, and do not count toward a
// line's width when they end it. A no-break space is not among them, so it holds its neighbours
// together.
bool IsSpace(char32_t code) {
    return code == ' ' || code == '\t' || code == 0x3000;
}

} // namespace

Label::Label() : typeface(UiFont::Default()) {}

// Setting the same text again keeps the version, and with it the layout and the quads, so callers
// may do so every frame at little cost.
void Label::SetText(std::string value) {
    if (value == content)
        return;
    content = std::move(value);
    Changed();
}

void Label::SetFont(const UiFont& value) {
    typeface = value;
    Changed();
}

void Label::SetFontSize(float value) {
    size = value < 1 ? 1 : value;
    Changed();
}

void Label::SetBold(bool value) {
    isBold = value;
    Changed();
}

void Label::SetAlignment(LabelAlignment value) {
    align = value;
    Changed();
}

void Label::SetWrapping(bool value) {
    wraps = value;
    Changed();
}

void Label::SetOverflow(TextOverflow value) {
    overflowMode = value;
    Changed();
}

void Label::SetRichText(bool value) {
    rich = value;
    Changed();
}

void Label::SetAutoSize(bool value) {
    autoSizing = value;
    Changed();
}

// The lower bound is at least 1 and the upper never below it: (0.5, 0.2) is swapped to (0.2, 0.5)
// and ends as 1 and 1.
void Label::SetAutoSizeRange(float min, float max) {
    if (min > max)
        std::swap(min, max);
    sizeMin = min < 1 ? 1 : min;
    sizeMax = max < sizeMin ? sizeMin : max;
    Changed();
}

void Label::SetCharacterSpacing(float value) {
    letterSpacing = value;
    Changed();
}

void Label::SetWordSpacing(float value) {
    spaceSpacing = value;
    Changed();
}

// Rebuilds `chars` from the text, resolving tags into a weight and colour on each character so
// that later stages need not know about tags. Line feeds stay in the list for Build to act on.
void Label::Parse() {
    parsedVersion = version;
    chars.clear();
    // A depth rather than a flag, so that in <b><b>x</b>y</b> the y is still bold. Colours nest in
    // the same way through the stack.
    int boldDepth = 0;
    std::vector<Color> colors;
    std::string_view text = content;
    size_t at = 0;
    while (at < text.size()) {
        if (rich && text[at] == '<') {
            size_t close = text.find('>', at);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(at + 1, close - at - 1);
                Color color;
                bool known = true;
                if (tag == "b")
                    ++boldDepth;
                else if (tag == "/b")
                    boldDepth = boldDepth > 0 ? boldDepth - 1 : 0;
                else if (tag.substr(0, 6) == "color=" && ParseColorValue(tag.substr(6), color))
                    colors.push_back(color);
                else if (tag == "/color") {
                    // A closing tag without an opening one is still swallowed, and changes
                    // nothing.
                    if (!colors.empty())
                        colors.pop_back();
                } else
                    known = false;
                // An unknown tag, or a "<" with no ">" after it, falls through to the decoder and
                // is shown letter by letter.
                if (known) {
                    at = close + 1;
                    continue;
                }
            }
        }
        char32_t code = DecodeUtf8(text, at);
        // Dropping carriage returns makes "\r\n" count as a single line break.
        if (code == '\r')
            continue;
        chars.push_back(
            {code, boldDepth > 0, !colors.empty(), colors.empty() ? Color::White() : colors.back()});
    }
}

// Sums the glyph's advance, kerning and spacing as fractions of the font size and scales them at
// the end. A character spacing of 5 at size 24 adds 0.05 * 24 = 1.2 units.
float Label::Advance(const Char& ch, const Char* previous, float atSize) const {
    int face = typeface.face(isBold || ch.bold);
    float advance = SdlText::Advance(face, ch.code);
    // The two weights may come from different faces, and a kerning pair has meaning only within
    // one, so it is skipped where the weight changes.
    if (previous && previous->bold == ch.bold)
        advance += SdlText::Kerning(face, previous->code, ch.code);
    advance += letterSpacing / 100.0f;
    if (IsSpace(ch.code))
        advance += spaceSpacing / 100.0f;
    return advance * atSize;
}

// Places the characters greedily, keeping pen positions relative to the start of their line. Line
// feeds get no glyph, so indices into `chars` and `out.glyphs` drift apart; lines refer to the
// latter. Reusing `out` is fine, since its lists and totals are reset here.
void Label::Build(Layout& out, float atSize, float maxWidth) const {
    out.glyphs.clear();
    out.lines.clear();
    out.fontSize = atSize;
    out.truncated = false;
    float pen = 0;
    int lineStart = 0;
    int lastSpace = -1;
    // Ends the current line before glyph `end` and stamps its glyphs with the line's index. The
    // width stops at the last visible glyph, so trailing spaces do not push centred or
    // right-aligned text aside.
    auto closeLine = [&](int end) {
        float width = 0;
        for (int i = end - 1; i >= lineStart; --i) {
            const Placed& placed = out.glyphs[static_cast<size_t>(i)];
            if (!IsSpace(placed.ch.code)) {
                width = placed.x + Advance(placed.ch, nullptr, atSize);
                break;
            }
        }
        int index = static_cast<int>(out.lines.size());
        for (int i = lineStart; i < end; ++i)
            out.glyphs[static_cast<size_t>(i)].line = index;
        out.lines.push_back({lineStart, end, width});
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const Char& ch = chars[i];
        if (ch.code == '\n') {
            closeLine(static_cast<int>(out.glyphs.size()));
            lineStart = static_cast<int>(out.glyphs.size());
            pen = 0;
            lastSpace = -1;
            continue;
        }
        int count = static_cast<int>(out.glyphs.size());
        const Char* previous = count > lineStart ? &out.glyphs.back().ch : nullptr;
        float advance = Advance(ch, previous, atSize);
        // Spaces may run past the edge without causing a wrap. Requiring a glyph already on the
        // line means each line takes at least one, however narrow the width.
        if (maxWidth >= 0 && !IsSpace(ch.code) && count > lineStart && pen + advance > maxWidth + Slack) {
            if (lastSpace >= lineStart) {
                // Wrap at the last space: it ends the line, the word after it starts the next.
                closeLine(lastSpace);
                // The space wrapped at stays in the glyph list but lies in neither line's range,
                // so it is not drawn.
                int next = lastSpace + 1;
                // Moves the started word to the left edge: glyphs at 40 and 52 go to 0 and 12.
                // With nothing after the space yet, the shift is the pen itself, which returns to
                // 0.
                float shift = next < count ? out.glyphs[static_cast<size_t>(next)].x : pen;
                for (int k = next; k < count; ++k)
                    out.glyphs[static_cast<size_t>(k)].x -= shift;
                pen -= shift;
                lineStart = next;
            } else {
                // No space to wrap at, so the word breaks here. The advance is measured again
                // without kerning, as the previous letter is now on another line.
                closeLine(count);
                lineStart = count;
                pen = 0;
                advance = Advance(ch, nullptr, atSize);
            }
            // The old space belongs to a closed line; keeping it could wrap there a second time.
            lastSpace = -1;
        }
        out.glyphs.push_back({ch, pen, 0});
        pen += advance;
        if (IsSpace(ch.code))
            lastSpace = static_cast<int>(out.glyphs.size()) - 1;
    }
    // Closing the last line unconditionally gives empty text one line of height, and text ending
    // in a line feed an empty last line.
    closeLine(static_cast<int>(out.glyphs.size()));
    // The regular face sets the line height even for bold text. Cut and PlaceGlyphs compute it the
    // same way and must stay in step.
    float lineHeight = SdlText::Metrics(typeface.face(false)).lineHeight * atSize;
    out.width = 0;
    for (const Line& line : out.lines)
        out.width = std::max(out.width, line.width);
    out.height = lineHeight * static_cast<float>(out.lines.size());
}

// Works on whole lines first, then makes room for the ellipsis on the last one kept. Under
// Truncate the glyphs of dropped lines stay in the list, so drawing has to go by the line ranges.
void Label::Cut(Layout& out, float maxWidth, float height) const {
    if (overflowMode == TextOverflow::Overflow)
        return;
    float lineHeight = SdlText::Metrics(typeface.face(false)).lineHeight * out.fontSize;
    if (lineHeight <= 0)
        return;
    // A height of 65 with lines of 30 holds 2; a negative height holds none.
    size_t fitting = static_cast<size_t>(std::max(0.0f, std::floor((height + Slack) / lineHeight)));
    // Truncate goes by height alone, while Ellipsis also acts when an unwrapped last line is too
    // wide.
    bool tooWide = !wraps && maxWidth >= 0 && !out.lines.empty() && out.lines.back().width > maxWidth + Slack;
    if (fitting >= out.lines.size() && !(overflowMode == TextOverflow::Ellipsis && tooWide))
        return;
    out.truncated = true;
    if (fitting < out.lines.size())
        out.lines.resize(fitting);
    if (overflowMode != TextOverflow::Ellipsis || out.lines.empty()) {
        out.height = lineHeight * static_cast<float>(out.lines.size());
        return;
    }
    Line& last = out.lines.back();
    Char mark{EllipsisMark, false, false, Color::White()};
    float markWidth = Advance(mark, nullptr, out.fontSize);
    int end = last.end;
    // Drop letters (and the spaces before them) until the mark fits after the line.
    while (end > last.begin) {
        // With a width of 100 and a mark 12 wide, letters are dropped until one ends at about 88
        // or less. If none does, the mark stands alone at the line's start.
        const Placed& placed = out.glyphs[static_cast<size_t>(end - 1)];
        float right = placed.x + Advance(placed.ch, nullptr, out.fontSize);
        if (!IsSpace(placed.ch.code) && (maxWidth < 0 || right + markWidth <= maxWidth + Slack))
            break;
        --end;
    }
    float pen = end > last.begin
                    ? out.glyphs[static_cast<size_t>(end - 1)].x +
                          Advance(out.glyphs[static_cast<size_t>(end - 1)].ch, nullptr, out.fontSize)
                    : 0;
    // The mark takes the weight and colour of the letter it follows.
    if (end > last.begin)
        mark = {EllipsisMark, out.glyphs[static_cast<size_t>(end - 1)].ch.bold,
                out.glyphs[static_cast<size_t>(end - 1)].ch.colored,
                out.glyphs[static_cast<size_t>(end - 1)].ch.color};
    // Everything after the kept letters goes, dropped lines included, so the appended mark lands
    // at index `end` and the last line's range stays contiguous.
    out.glyphs.resize(static_cast<size_t>(end));
    out.glyphs.push_back({mark, pen, static_cast<int>(out.lines.size()) - 1});
    last.end = end + 1;
    last.width = pen + markWidth;
    out.width = 0;
    for (const Line& line : out.lines)
        out.width = std::max(out.width, line.width);
    out.height = lineHeight * static_cast<float>(out.lines.size());
}

const Label::Layout& Label::Current() {
    return Current(rectTransform().size());
}

// Parsing depends on the version alone, the layout on the version and the size, so a resize lays
// out again without parsing. The returned reference is to the label's own layout, which a later
// call may overwrite.
const Label::Layout& Label::Current(Vector2 area) {
    if (parsedVersion != version)
        Parse();
    if (layoutVersion == version && area == layoutSize)
        return layout;
    layoutVersion = version;
    layoutSize = area;
    float maxWidth = wraps ? std::max(0.0f, area.x) : -1.0f;
    float chosen = size;
    if (autoSizing) {
        int low = static_cast<int>(std::ceil(sizeMin)), high = static_cast<int>(std::floor(sizeMax));
        // The smallest size is the fallback when nothing fits; Cut then deals with the excess. For
        // 10 to 24 with 19 the largest that fits, the sizes tried are 17, 21, 19 and 20.
        chosen = static_cast<float>(low);
        // Larger sizes take more room, so the largest fitting size is found by halving.
        while (low <= high) {
            int middle = (low + high) / 2;
            Build(measure, static_cast<float>(middle), maxWidth);
            // Wrapping already holds lines to the width, so only the height decides then.
            bool fits = measure.height <= area.y + Slack && (wraps || measure.width <= area.x + Slack);
            if (fits) {
                chosen = static_cast<float>(middle);
                low = middle + 1;
            } else
                high = middle - 1;
        }
    }
    // `measure` holds the last size tried, which need not be the chosen one, so the text is built
    // once more.
    Build(layout, chosen, maxWidth);
    Cut(layout, area.x, area.y);
    return layout;
}

// Unaffected by the rectangle, so the version is enough to keep the result valid. It uses the set
// font size even under auto-size.
float Label::preferredWidth() {
    if (widthVersion == version)
        return cachedWidth;
    if (parsedVersion != version)
        Parse();
    Build(measure, size, -1);
    widthVersion = version;
    cachedWidth = measure.width;
    return cachedWidth;
}

// Measured on every call, since the wrapped height also depends on the current width, which the
// version does not track.
float Label::preferredHeight() {
    if (parsedVersion != version)
        Parse();
    Build(measure, size, wraps ? std::max(0.0f, rectTransform().size().x) : -1.0f);
    return measure.height;
}

bool Label::PreferredSize(Vector2& value) {
    value = {preferredWidth(), preferredHeight()};
    return true;
}

float Label::fontSizeUsed() {
    return Current().fontSize;
}

int Label::lineCount() {
    return static_cast<int>(Current().lines.size());
}

bool Label::isTruncated() {
    return Current().truncated;
}

void Label::SetOutline(Color color, float width) {
    outlineTint = color;
    outline = width > 0 ? width : 0;
    Changed();
}

// Asks for memory ahead of Populate and changes no state, so a wrong guess costs time but not
// correctness.
void Label::PrefetchForDraw(float pixelScale) const {
    PrefetchSpan(drawn.data(), drawn.size() * sizeof(DrawnGlyph));
    // A label drawn at a new pixel size places its quads again from the layout (a growing number
    // does so every frame): ask for that too when the guess says so.
    if (pixelScale <= 0 || drawnVersion != version || layout.glyphs.empty())
        return;
    if (static_cast<int>(layout.fontSize * pixelScale + 0.5f) == drawnPixels)
        return;
    PrefetchSpan(layout.glyphs.data(), layout.glyphs.size() * sizeof(Placed));
    PrefetchSpan(layout.lines.data(), layout.lines.size() * sizeof(Line));
    // The settings placing reads lie past the lines a walk asks for.
    PrefetchLines(&isBold);
}

// Brings the layout up to date, places the quads again if anything they depend on has changed, and
// passes them on in local units.
void Label::Populate(const UiMeshContext& context) {
    Current(context.localRect.Size());
    if (layout.glyphs.empty() || !typeface.valid())
        return;
    float pixelScale = context.pixelScale();
    // Rounding lets small scale changes keep the quads: size 24 gives 30 pixels at a scale of 1.25
    // and still 30 at 1.26.
    int pixels = std::max(1, static_cast<int>(std::lround(layout.fontSize * pixelScale)));
    Color base = drawnColor();
    // The layout changes only with the settings (the version) or the rectangle's size.
    if (drawnVersion != version || !(drawnArea == context.localRect) || drawnPixels != pixels ||
        drawnScaled != (pixelScale > 0) || !(drawnBase == base)) {
        PlaceGlyphs(context.localRect, pixelScale, pixels);
        drawnVersion = version;
        drawnArea = context.localRect;
        drawnPixels = pixels;
        // A zero scale and a tiny one both end at 1 pixel, but only a positive scale gives the
        // quads any size, so the sign is remembered too.
        drawnScaled = pixelScale > 0;
        drawnBase = base;
    }
    for (const DrawnGlyph& quad : drawn)
        context.Add(quad.local, {0, 0, 1, 1}, quad.color, UiQuadKind::Glyph, 0, quad.glyph);
}

// Fills `drawn` from the layout, which Current must have refreshed. It also keeps the masks it
// looks up in the placed glyphs, so placing again at the same pixel size needs no new lookup.
void Label::PlaceGlyphs(const Rect& area, float pixelScale, int pixels) {
    drawn.clear();
    FaceMetrics metrics = SdlText::Metrics(typeface.face(false));
    float lineHeight = metrics.lineHeight * layout.fontSize;
    float ascent = metrics.ascent * layout.fontSize;
    float blockHeight = lineHeight * static_cast<float>(layout.lines.size());
    // Relies on the enum's order, three columns to a row: BottomRight is 8, giving row 2 and
    // column 2.
    int row = static_cast<int>(align) / 3, column = static_cast<int>(align) % 3;
    float top = row == 0   ? area.y + area.height
                : row == 1 ? area.y + area.height * 0.5f + blockHeight * 0.5f
                           : area.y + blockHeight;
    // The masks are drawn at whole pixels, so they are placed by their own scale.
    float unitsPerPixel = pixelScale > 0 ? layout.fontSize / static_cast<float>(pixels) : 0;
    Color base = drawnColor();
    // The outline is drawn first, one mask per glyph made from the glyph at eight offsets around
    // its place; its thickness is rounded to whole pixels so that a growing label reuses few masks.
    int radius = 0;
    // An outline does not vanish when thin: at 0.8 units per pixel, a width of 0.3 rounds to 0
    // pixels and is raised to 1.
    if (outline > 0)
        radius = std::max(1, unitsPerPixel > 0 ? static_cast<int>(std::lround(outline / unitsPerPixel)) : 1);
    Color edge = outlineTint;
    edge.a *= base.a;
    // The outlines of the whole text come before any letter, so that one glyph's outline cannot
    // cover its neighbour.
    for (int pass = radius > 0 ? 1 : 0; pass >= 0; --pass)
        for (size_t index = 0; index < layout.lines.size(); ++index) {
            const Line& line = layout.lines[index];
            float left = column == 0   ? area.x
                         : column == 1 ? area.x + (area.width - line.width) * 0.5f
                                       : area.x + area.width - line.width;
            float baseline = top - ascent - lineHeight * static_cast<float>(index);
            for (int i = line.begin; i < line.end; ++i) {
                Placed& placed = layout.glyphs[static_cast<size_t>(i)];
                if (IsSpace(placed.ch.code) || placed.ch.code < 0x20)
                    continue;
                int face = typeface.face(isBold || placed.ch.bold);
                if (pass == 1) {
                    // The face is not compared, because a change of font or weight raises the
                    // version and Build then makes new entries with a pixel size of 0. A null
                    // result is remembered as well.
                    if (placed.outlinedPixels != pixels || placed.outlinedRadius != radius) {
                        placed.outlined = SdlText::OutlinedGlyph(face, pixels, placed.ch.code, radius);
                        placed.outlinedPixels = pixels;
                        placed.outlinedRadius = radius;
                    }
                } else if (placed.glyphPixels != pixels) {
                    placed.glyph = SdlText::Glyph(face, pixels, placed.ch.code);
                    placed.glyphPixels = pixels;
                }
                const GlyphBitmap* glyph = pass == 1 ? placed.outlined : placed.glyph;
                if (!glyph || glyph->width == 0 || glyph->height == 0)
                    continue;
                // Mask sizes are in pixels and quads in canvas units: at size 24 drawn with
                // 30-pixel masks, a mask 10 pixels wide covers 8 units.
                float width = static_cast<float>(glyph->width) * unitsPerPixel;
                float height = static_cast<float>(glyph->height) * unitsPerPixel;
                float x = left + placed.x + static_cast<float>(glyph->left) * unitsPerPixel;
                // `top` is measured up from the baseline to the mask's upper edge, so the height
                // is taken off to reach the lower one.
                float y = baseline + static_cast<float>(glyph->top) * unitsPerPixel - height;
                if (pass == 1) {
                    drawn.push_back({{x, y, width, height}, edge, glyph});
                    continue;
                }
                Color color = base;
                // A tag replaces the label's colour but its opacity is still multiplied by the
                // label's, so fading the label fades tagged words too.
                if (placed.ch.colored) {
                    color = placed.ch.color;
                    color.a *= base.a;
                }
                drawn.push_back({{x, y, width, height}, color, glyph});
            }
        }
}

} // namespace Quellhorn::Engine
