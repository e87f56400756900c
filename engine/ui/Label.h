#pragma once

#include "engine/Recycler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFont.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quellhorn::Engine {

struct GlyphBitmap;

// Where a label's lines sit in its rectangle: rows top, middle, bottom; columns left, centre,
// right.
enum class LabelAlignment {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

// What a label does with lines that do not fit its rectangle's height.
enum class TextOverflow {
    Overflow = 0, // draws them outside the rectangle
    Truncate = 1, // leaves them out
    Ellipsis = 2, // leaves them out and ends the last shown line with "…"
};

// A text in the UI. The text is UTF-8 (any code point the font has, U+00B7 included; broken
// bytes show as U+FFFD) and may carry the tags <b>...</b> and <color=#RRGGBB[AA]>...</color>
// (or a colour name: white, black, red, green, blue, yellow, orange, grey) when rich text is on.
// Lines wrap at spaces (a word longer than the line breaks between letters) and at "\n".
// Character and word spacing are in hundredths of the font size, added after each letter
// (word spacing after each space). Auto-size picks the largest whole size between the two
// bounds at which the text fits the rectangle. Sizes are in canvas units. The layout is kept
// until the text, a setting or the rectangle's size changes.
class Label : public Graphic {
public:
    Label();

    const std::string& text() const { return content; }
    void SetText(std::string value);
    const UiFont& font() const { return typeface; }
    void SetFont(const UiFont& value);
    // The size in canvas units (an em); at least 1.
    float fontSize() const { return size; }
    void SetFontSize(float value);
    bool bold() const { return isBold; }
    void SetBold(bool value);
    // An outline around every glyph, `width` canvas units thick (0, the default, draws none), in
    // `color`, whose opacity is multiplied by the label's own.
    float outlineWidth() const { return outline; }
    Color outlineColor() const { return outlineTint; }
    void SetOutline(Color color, float width);
    LabelAlignment alignment() const { return align; }
    void SetAlignment(LabelAlignment value);
    bool wrapping() const { return wraps; }
    void SetWrapping(bool value);
    TextOverflow overflow() const { return overflowMode; }
    void SetOverflow(TextOverflow value);
    bool richText() const { return rich; }
    void SetRichText(bool value);
    bool autoSize() const { return autoSizing; }
    void SetAutoSize(bool value);
    float fontSizeMin() const { return sizeMin; }
    float fontSizeMax() const { return sizeMax; }
    // The bounds of auto-size; swapped when given the wrong way round.
    void SetAutoSizeRange(float min, float max);
    float characterSpacing() const { return letterSpacing; }
    void SetCharacterSpacing(float value);
    float wordSpacing() const { return spaceSpacing; }
    void SetWordSpacing(float value);

    // The width of the whole text on unwrapped lines, at the font size (canvas units).
    float preferredWidth();
    // The height of the text wrapped to the current width (when wrapping), at the font size.
    float preferredHeight();
    // The size the last layout used (differs from `fontSize` under auto-size).
    float fontSizeUsed();
    // The number of lines drawn by the current layout.
    int lineCount();
    // True when lines were left out (truncate and ellipsis).
    bool isTruncated();

    void Populate(const UiMeshContext& context) override;
    void PrefetchForDraw(float pixelScale) const override;
    bool PreferredSize(Vector2& value) override;
    // Unwrapped or overflowing text may run past the rectangle.
    bool DrawsOutsideRect() const override { return overflowMode == TextOverflow::Overflow || !wraps; }

private:
    // One code point after tags are read.
    struct Char {
        char32_t code;
        bool bold;
        bool colored;
        Color color;
    };
    // A code point placed on a line: the pen position on the baseline, in canvas units from the
    // left of its line, and the masks last used to draw it and its outline.
    struct Placed {
        Char ch;
        float x;
        int line;
        const GlyphBitmap* glyph = nullptr;
        int glyphPixels = 0;
        const GlyphBitmap* outlined = nullptr;
        int outlinedPixels = 0, outlinedRadius = 0;
    };
    struct Line {
        int begin, end;
        float width;
    };
    // A label's lists are recycled memory: thousands of damage numbers each keep their own, and a
    // copy made at a pool's new peak then takes nothing from the global heap.
    struct Layout {
        float fontSize = 0;
        float width = 0;
        float height = 0;
        bool truncated = false;
        RecycledList<Placed> glyphs;
        RecycledList<Line> lines;
    };

    void Changed() { ++version; }
    void Parse();
    float Advance(const Char& ch, const Char* previous, float atSize) const;
    // Lays `chars` out at `atSize`, wrapping at `maxWidth` (negative: no wrapping).
    void Build(Layout& out, float atSize, float maxWidth) const;
    // Applies the overflow mode to a built layout for a rectangle `height` tall.
    void Cut(Layout& out, float maxWidth, float height) const;
    const Layout& Current();
    // The same for a rectangle of size `area`, the element's own (the walk passes it in).
    const Layout& Current(Vector2 area);

    // A quad of the last draw in the label's local units, in drawing order.
    struct DrawnGlyph {
        Rect local;
        Color color;
        const GlyphBitmap* glyph;
    };
    // Puts the quads for the layout into `drawn` for the rectangle `area` at `pixelScale`.
    void PlaceGlyphs(const Rect& area, float pixelScale, int pixels);

    // What a draw of an unchanged label reads comes first, so that with the object's header and
    // the graphic's colours it takes the object's first five cache lines: thousands of floating
    // numbers are drawn every frame. The quads of the last draw are kept while the settings, the
    // text, the rectangle, the glyphs' pixel size and the colour stay: a label that only moves
    // or scales maps them anew.
    UiFont typeface;
    bool wraps = true;
    bool drawnScaled = false;
    TextOverflow overflowMode = TextOverflow::Overflow;
    int drawnPixels = 0;
    uint64_t version = 1;
    uint64_t parsedVersion = 0;
    uint64_t layoutVersion = 0;
    Vector2 layoutSize{-1, -1};
    uint64_t drawnVersion = 0;
    Rect drawnArea;
    Color drawnBase;
    RecycledList<DrawnGlyph> drawn;
    Layout layout;
    // Read when the quads are placed again (a growing label does so every frame).
    bool isBold = false;
    LabelAlignment align = LabelAlignment::TopLeft;
    float outline = 0;
    Color outlineTint{0, 0, 0, 1};

    std::string content;
    float size = 24;
    bool rich = true;
    bool autoSizing = false;
    float sizeMin = 10, sizeMax = 24;
    float letterSpacing = 0, spaceSpacing = 0;

    RecycledList<Char> chars;
    Layout measure;
    uint64_t widthVersion = 0;
    float cachedWidth = 0;
};

} // namespace Quellhorn::Engine
