/*
 * Checks how a label measures, wraps, aligns and draws its text, against widths known for one
 * font. Sizes and line counts are read from the label directly, while drawing is checked through
 * the glyph quads that Glyphs collects after a layout. The last tests cover what is kept between
 * frames: a label's quads must follow each change that places them, and the masks behind them are
 * shared, so they are compared by address.
 */
#include "engine/ui/Label.h"

#include "engine/sdl/SdlText.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::UiTest;

namespace {

// DejaVu Sans at 20 units: "Hello" is 50.625 wide, "world" 55, a space 6.25, a line 23.4375.
constexpr float LineAt20 = 23.4375f;

class LabelTest : public UiTest {
protected:
    // Each call makes a new canvas and points `canvas` at it, so Glyphs reads only the newest
    // label's canvas. A test that makes several labels must switch off the old canvas before the
    // next call.
    Label& MakeLabel(const std::string& text, float size, Vector2 box) {
        canvas = &MakeCanvas();
        Label& label = Place(*canvas, "Label", {100, 100, box.x, box.y}).gameObject().AddComponent<Label>();
        label.SetText(text);
        label.SetFontSize(size);
        return label;
    }
    // The glyph quads drawn this frame.
    std::vector<UiQuad> Glyphs() {
        // The layout must run first, or the list would still hold the quads from before the latest
        // change.
        Layout();
        std::vector<UiQuad> glyphs;
        for (const UiQuad& quad : canvas->drawList().quads)
            if (quad.kind == UiQuadKind::Glyph)
                glyphs.push_back(quad);
        return glyphs;
    }
    Canvas* canvas = nullptr;
};

} // namespace

TEST_F(LabelTest, MeasuresPreferredSizesOfKnownTexts) {
    struct Case {
        const char* text;
        float size;
        bool bold;
        float width, height;
    };
    // Sizes scale linearly, so 40 units doubles both values. With a line break the wider line
    // counts (55 against 50.625). Spaces at the end add no width, an empty text is still one line
    // high, and the two bytes of the last text are a single character.
    const Case cases[] = {
        {"Hello", 20, false, 50.625f, LineAt20},
        {"Hello world", 20, false, 111.875f, LineAt20},
        {"Hello", 40, false, 101.25f, 2 * LineAt20},
        {"Hello", 20, true, 57.8125f, LineAt20},
        {"Hello\nworld", 20, false, 55, 2 * LineAt20},
        {"Hello   ", 20, false, 50.625f, LineAt20},
        {"", 20, false, 0, LineAt20},
        {"\xC2\xB7", 20, false, 6.25f, LineAt20},
    };
    Label& label = MakeLabel("", 20, {1000, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label.SetText(c.text);
        label.SetFontSize(c.size);
        label.SetBold(c.bold);
        EXPECT_NEAR(label.preferredWidth(), c.width, 1e-3f);
        EXPECT_NEAR(label.preferredHeight(), c.height, 1e-3f);
    }
}

TEST_F(LabelTest, WrapsAtSpacesAndBreaksLongWords) {
    Label& label = MakeLabel("Hello world", 20, {80, 100});
    // "Hello" and "world" with their space need 50.625 + 6.25 + 55 = 111.875 units, more than the
    // 80 there are, so the space becomes a line break.
    EXPECT_EQ(label.lineCount(), 2);
    EXPECT_NEAR(label.preferredHeight(), 2 * LineAt20, 1e-3f);
    // The preferred width is that of the text on one line, whatever the box; only the preferred
    // height follows the wrapping.
    EXPECT_NEAR(label.preferredWidth(), 111.875f, 1e-3f);
    label.SetWrapping(false);
    EXPECT_EQ(label.lineCount(), 1);
    EXPECT_NEAR(label.preferredHeight(), LineAt20, 1e-3f);

    label.SetWrapping(true);
    label.SetText("Helloworld");
    label.rectTransform().SetSizeDelta({30, 100});
    // With no space to break at, the word is cut between letters. It is about 105 units long, so
    // lines of 30 cannot hold it in fewer than three.
    EXPECT_GE(label.lineCount(), 3);
    for (const UiQuad& quad : Glyphs())
        EXPECT_LE(quad.rect.x, 100 + 30);
}

TEST_F(LabelTest, RichTextTagsSetBoldAndColourWithoutTakingRoom) {
    Label& label = MakeLabel("<b>Hello</b>", 20, {1000, 100});
    EXPECT_NEAR(label.preferredWidth(), 57.8125f, 1e-3f);
    label.SetRichText(false);
    // With rich text off, the tags are ordinary characters and take room like the rest.
    EXPECT_GT(label.preferredWidth(), 100.0f);

    label.SetRichText(true);
    label.SetText("<color=#FF0000>He</color>l<color=green>lo</color> <unknown>");
    label.SetColor(Color::FromBytes(0, 0, 255));
    std::vector<UiQuad> glyphs = Glyphs();
    // Five letters of "Hello" and the nine characters of "<unknown>", which stays as text because
    // it is no known tag. The space draws no quad.
    ASSERT_EQ(glyphs.size(), 3u + 2u + 9u);
    EXPECT_EQ(glyphs[0].color, Color::FromBytes(255, 0, 0));
    EXPECT_EQ(glyphs[1].color, Color::FromBytes(255, 0, 0));
    // Outside a colour tag the label's own colour returns; the same holds for index 5, the first
    // character of the unknown tag.
    EXPECT_EQ(glyphs[2].color, Color::FromBytes(0, 0, 255));
    EXPECT_EQ(glyphs[3].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(glyphs[5].color, Color::FromBytes(0, 0, 255));
}

TEST_F(LabelTest, AutoSizePicksTheLargestSizeThatFits) {
    Label& label = MakeLabel("Hello world", 20, {80, 30});
    label.SetWrapping(false);
    label.SetAutoSize(true);
    label.SetAutoSizeRange(40, 10);
    // 111.875 at 20 units is 5.59 per unit of size: 14 fits in 80, 15 does not.
    EXPECT_EQ(label.fontSizeUsed(), 14);
    label.rectTransform().SetSizeDelta({1000, 30});
    // Now the height decides: 25 lines up to 29.3.
    EXPECT_EQ(label.fontSizeUsed(), 25);
    label.rectTransform().SetSizeDelta({10, 5});
    // Not even size 10 fits this box, since the text would be about 56 wide, so the search ends at
    // the lower bound instead of going below it.
    EXPECT_EQ(label.fontSizeUsed(), 10);
}

TEST_F(LabelTest, OverflowModesLeaveOutLinesThatDoNotFit) {
    struct Case {
        TextOverflow mode;
        int lines;
        bool truncated;
    };
    for (Case c : {Case{TextOverflow::Overflow, 2, false}, Case{TextOverflow::Truncate, 1, true},
                   Case{TextOverflow::Ellipsis, 1, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The text wraps into two lines of 23.4375, and a height of 25 has room for only one.
        Label& label = MakeLabel("Hello world", 20, {80, 25});
        label.SetOverflow(c.mode);
        EXPECT_EQ(label.lineCount(), c.lines);
        EXPECT_EQ(label.isTruncated(), c.truncated);
        size_t glyphs = Glyphs().size();
        // "Hello world" has ten letters; the ellipsis ends "Hello" with a mark.
        EXPECT_EQ(glyphs, c.mode == TextOverflow::Overflow   ? 10u
                          : c.mode == TextOverflow::Truncate ? 5u
                                                             : 6u);
        // The label and its canvas stay in existence, so they are switched off before the next
        // case makes its own.
        label.gameObject().SetActive(false);
        canvas->gameObject().SetActive(false);
    }
}

TEST_F(LabelTest, SpacingAddsHundredthsOfTheSize) {
    Label& label = MakeLabel("Hello world", 20, {1000, 100});
    label.SetCharacterSpacing(10);
    // 10 hundredths of size 20 are 2 units, added for each of the 11 characters, the space and the
    // last letter included.
    EXPECT_NEAR(label.preferredWidth(), 111.875f + 11 * 2, 1e-3f);
    label.SetCharacterSpacing(0);
    label.SetWordSpacing(50);
    // 50 hundredths of size 20 are 10 units, added once for the one space.
    EXPECT_NEAR(label.preferredWidth(), 111.875f + 10, 1e-3f);
}

TEST_F(LabelTest, AlignsLinesInItsRectangle) {
    struct Case {
        LabelAlignment alignment;
        float left, top;
    };
    // The box spans (100, 100) to (400, 200); "Hello" is 50.625 wide, a line 23.4375 high.
    const Case cases[] = {
        {LabelAlignment::TopLeft, 100, 200},
        {LabelAlignment::Center, 100 + (300 - 50.625f) / 2, 150 + LineAt20 / 2},
        {LabelAlignment::BottomRight, 400 - 50.625f, 100 + LineAt20},
    };
    Label& label = MakeLabel("Hello", 20, {300, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        label.SetAlignment(c.alignment);
        std::vector<UiQuad> glyphs = Glyphs();
        ASSERT_EQ(glyphs.size(), 5u);
        // The tolerance of 2 leaves room for the glyph's own offset in its line, since a mask need
        // not begin exactly at the line's corner. Centred, the line starts at 100 + 249.375 / 2 =
        // 224.6875.
        EXPECT_NEAR(glyphs[0].rect.x, c.left, 2.0f);
        EXPECT_NEAR(glyphs[0].rect.y + glyphs[0].rect.height, c.top, 2.0f);
    }
}

TEST_F(LabelTest, AnyUnicodeTextDrawsAndBrokenBytesBecomeReplacementMarks) {
    Label& label = MakeLabel("Daily \xC2\xB7 Endless \xE2\x80\xA2 \xF0\x9F\x98\x80", 20, {1000, 100});
    // Five letters, a dot, seven letters, a bullet and an emoji make 15; the characters of two,
    // three and four bytes count once each, and the spaces draw nothing.
    EXPECT_EQ(Glyphs().size(), 15u);
    // The last two bytes begin a sequence of three that the text ends before completing. They
    // become two marks, not one.
    label.SetText("A\xFF\xC0\xE2\x82");
    EXPECT_GT(label.preferredWidth(), 0);
    // "A" and one mark for each of the four bytes that start no whole sequence.
    EXPECT_EQ(Glyphs().size(), 5u);
}

// An outline draws every glyph eight times in its colour around the glyph's place, before the
// glyph itself, and fades with the label.
TEST_F(LabelTest, AnOutlineDrawsOneMaskAroundEachGlyphFirst) {
    Label& label = MakeLabel("42", 40, {200, 100});
    label.SetColor({1, 1, 1, 0.5f});
    const std::vector<UiQuad> plain = Glyphs();
    ASSERT_EQ(plain.size(), 2u);

    label.SetOutline({0.1f, 0, 0, 1}, 3);
    const std::vector<UiQuad> outlined = Glyphs();
    // Each glyph adds one ring quad. The two rings come first and the two fills after them, so no
    // ring covers a neighbouring glyph.
    ASSERT_EQ(outlined.size(), 4u);
    for (size_t i = 0; i < 2; ++i) {
        const UiQuad& edge = outlined[i];
        const UiQuad& fill = outlined[i + 2];
        const GlyphBitmap& mask = *plain[i].glyph;
        const GlyphBitmap& ring = *edge.glyph;
        // The fill must use the very mask that the plain label used, at the same place: an outline
        // neither replaces nor moves the glyph.
        EXPECT_EQ(fill.glyph, &mask);
        EXPECT_EQ(fill.rect.x, plain[i].rect.x);
        EXPECT_NEAR(edge.color.r, 0.1f, 1e-6f);
        // The outline's alpha of 1 is multiplied by the label's 0.5.
        EXPECT_NEAR(edge.color.a, 0.5f, 1e-6f);
        // The ring is the glyph's mask grown by the same whole number of pixels on every side.
        const int radius = mask.left - ring.left;
        ASSERT_GE(radius, 1);
        ASSERT_EQ(ring.top - mask.top, radius);
        ASSERT_EQ(ring.width, mask.width + 2 * radius);
        ASSERT_EQ(ring.height, mask.height + 2 * radius);
        // The units one mask pixel covers on screen, taken from the fill's width.
        const float unit = fill.rect.width / static_cast<float>(mask.width);
        // The thickness of 3 units is rounded to whole pixels, so it may be off by half a pixel.
        EXPECT_NEAR(static_cast<float>(radius) * unit, 3, unit * 0.5f + 1e-4f);
        EXPECT_NEAR(edge.rect.x, fill.rect.x - static_cast<float>(radius) * unit, 1e-3f);
        EXPECT_NEAR(edge.rect.y, fill.rect.y - static_cast<float>(radius) * unit, 1e-3f);
        // Wherever the glyph covers a pixel, the outline covers it too.
        int covered = 0;
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x) {
                // Masks are stored row by row. The ring is larger by `radius` on each side, so
                // pixel (x, y) of the glyph lies at (x + radius, y + radius) in the ring.
                uint8_t a = mask.alpha[static_cast<size_t>(y * mask.width + x)];
                if (a == 0)
                    continue;
                ++covered;
                EXPECT_GT(ring.alpha[static_cast<size_t>((y + radius) * ring.width + x + radius)], 0)
                    << "glyph " << i << " at " << x << "," << y;
            }
        // Without this an empty mask would pass the loop above with nothing compared.
        EXPECT_GT(covered, 0);
    }

    label.SetOutline({0, 0, 0, 1}, 0);
    EXPECT_EQ(Glyphs().size(), 2u);
}

// A drawn label keeps its quads while nothing that places them changes; after any such change it
// draws exactly what a new label made with the changed settings draws.
TEST_F(LabelTest, DrawsLikeANewLabelAfterEachChangeThatPlacesItsGlyphs) {
    struct Case {
        const char* what;
        void (*change)(Label&);
    };
    const Case cases[] = {
        {"text", [](Label& label) { label.SetText("1234"); }},
        {"size of the rectangle", [](Label& label) { label.rectTransform().SetSizeDelta({90, 120}); }},
        {"pivot", [](Label& label) { label.rectTransform().SetPivot({0.25f, 1}); }},
        {"position", [](Label& label) { label.rectTransform().SetAnchoredPosition({150, 130}); }},
        {"scale", [](Label& label) { label.transform().SetLocalScale({1.5f, 1.5f, 1}); }},
        {"colour", [](Label& label) { label.SetColor({1, 0, 0, 1}); }},
        {"alpha", [](Label& label) { label.SetAlpha(0.25f); }},
        {"tint", [](Label& label) { label.SetTint({0.5f, 0.5f, 1, 0.5f}); }},
        {"outline", [](Label& label) { label.SetOutline({0, 0, 1, 1}, 2); }},
        {"alignment", [](Label& label) { label.SetAlignment(LabelAlignment::BottomRight); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Label& fresh = MakeLabel("42 7", 40, {200, 100});
        fresh.SetOutline({0, 0, 0, 1}, 1);
        // This label is changed before its first draw, so its quads are made from the final
        // settings and serve as the expected result.
        c.change(fresh);
        const std::vector<UiQuad> expected = Glyphs();
        canvas->gameObject().SetActive(false);

        Label& kept = MakeLabel("42 7", 40, {200, 100});
        kept.SetOutline({0, 0, 0, 1}, 1);
        // The first draw is what makes the test meaningful: it gives the label quads to keep,
        // which the change after it must replace.
        ASSERT_FALSE(Glyphs().empty());
        c.change(kept);
        const std::vector<UiQuad> drawn = Glyphs();
        canvas->gameObject().SetActive(false);

        ASSERT_EQ(drawn.size(), expected.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(i);
            // Two separate labels can be compared by mask address because equal glyphs share one
            // mask.
            EXPECT_EQ(drawn[i].glyph, expected[i].glyph);
            EXPECT_TRUE(drawn[i].rect == expected[i].rect);
            EXPECT_TRUE(drawn[i].uv == expected[i].uv);
            EXPECT_TRUE(drawn[i].color == expected[i].color);
        }
    }
}

// A growing number asks for its masks at a new size every frame, and two labels may ask for
// outlines of different thickness at one size: every ask must find the mask made for exactly it.
TEST_F(LabelTest, MasksAreFoundPerSizeCodeAndOutlineThickness) {
    const int face = UiFont::Default().face(true);
    const GlyphBitmap* four = SdlText::Glyph(face, 40, '4');
    ASSERT_NE(four, nullptr);
    // A repeated ask returns the same address, and a different size or character gets another.
    // `four` is still read further down, so later asks must not move a mask already handed out.
    EXPECT_EQ(SdlText::Glyph(face, 40, '4'), four);
    EXPECT_NE(SdlText::Glyph(face, 41, '4'), four);
    EXPECT_NE(SdlText::Glyph(face, 40, '5'), four);
    EXPECT_EQ(SdlText::Glyph(face, 40, U'\u00B7'), SdlText::Glyph(face, 40, U'\u00B7'));

    const GlyphBitmap* thin = SdlText::OutlinedGlyph(face, 40, '4', 2);
    const GlyphBitmap* thick = SdlText::OutlinedGlyph(face, 40, '4', 3);
    ASSERT_NE(thin, nullptr);
    ASSERT_NE(thick, nullptr);
    EXPECT_NE(thin, thick);
    // An outline adds its thickness on both sides: 2 makes the mask 4 pixels wider, 3 makes it 6.
    EXPECT_EQ(thin->width, four->width + 4);
    EXPECT_EQ(thick->width, four->width + 6);
    EXPECT_EQ(SdlText::OutlinedGlyph(face, 40, '4', 2), thin);
    EXPECT_EQ(SdlText::OutlinedGlyph(face, 40, '4', 3), thick);
    EXPECT_EQ(SdlText::OutlinedGlyph(face, 41, '4', 2)->width, SdlText::Glyph(face, 41, '4')->width + 4);
    // Size and thickness are raised to at least 1, so asking with zeros finds the same mask as
    // asking with ones.
    EXPECT_EQ(SdlText::OutlinedGlyph(face, 0, '4', 0), SdlText::OutlinedGlyph(face, 1, '4', 1));
    // A negative face gives null rather than a mask, so a caller has to check the result before
    // using it.
    EXPECT_EQ(SdlText::Glyph(-1, 40, '4'), nullptr);
}
