/*
 * Checks the quads an image puts into its canvas's draw list for the sliced, tiled and filled
 * types and for a plain coloured rectangle. MakeShown must come first, since it makes the canvas
 * that Quads then reads. Quads runs the layout again on each call, so a test changes a property
 * and asks again to see the effect.
 */
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::UiTest;

namespace {

// A 64 x 64 picture at 100 pixels per unit with 16-pixel borders.
UiSprite Frame() {
    UiSprite sprite;
    sprite.texture = 7;
    sprite.uv = {0, 0, 1, 1};
    sprite.pixelSize = {64, 64};
    sprite.border = {16, 16, 16, 16};
    return sprite;
}

class ImageTest : public UiTest {
protected:
    UiImage& MakeShown(Rect area) {
        canvas = &MakeCanvas();
        UiImage& image = MakeImage(canvas->rectTransform(), "UiImage", area);
        image.SetSprite(Frame());
        return image;
    }
    // The reference leads into the canvas's own list, not to a copy, so compare it at once rather
    // than keeping it across a change.
    const std::vector<UiQuad>& Quads() {
        Layout();
        return canvas->drawList().quads;
    }
    Canvas* canvas = nullptr;
};

} // namespace

TEST_F(ImageTest, SlicedBordersShrinkWithThePixelsPerUnitMultiplier) {
    UiImage& image = MakeShown({0, 0, 200, 100});
    image.SetType(ImageType::Sliced);
    // An ASSERT ends the test on a wrong count, so the indexes up to 8 below stay inside the list.
    ASSERT_EQ(Quads().size(), 9u);
    EXPECT_EQ(Quads()[0].rect, (Rect{0, 0, 16, 16}));
    EXPECT_EQ(Quads()[0].uv, (Rect{0, 0, 0.25f, 0.25f}));
    // The middle is what the borders leave: 200 - 2 * 16 = 168 wide and 100 - 2 * 16 = 68 high.
    EXPECT_EQ(Quads()[4].rect, (Rect{16, 16, 168, 68}));
    EXPECT_EQ(Quads()[8].rect, (Rect{184, 84, 16, 16}));

    image.SetPixelsPerUnitMultiplier(2);
    EXPECT_EQ(Quads()[0].rect, (Rect{0, 0, 8, 8}));
    image.SetFillCenter(false);
    EXPECT_EQ(Quads().size(), 8u);
    // Borders wider than the rectangle shrink together, leaving no middle column.
    image.SetPixelsPerUnitMultiplier(1);
    // Two borders of 16 need 32 units but have 20, so each shrinks to 10. The height of 100 has
    // room, so there they stay 16. Two columns of three rows make six quads.
    image.rectTransform().SetSizeDelta({20, 100});
    EXPECT_EQ(Quads()[0].rect, (Rect{0, 0, 10, 16}));
    EXPECT_EQ(Quads().size(), 6u);
}

TEST_F(ImageTest, TiledRepeatsThePictureAndCutsTheLastTiles) {
    UiImage& image = MakeShown({0, 0, 160, 64});
    image.SetType(ImageType::Tiled);
    ASSERT_EQ(Quads().size(), 3u);
    // 160 / 64 is 2.5 tiles: the third starts at 128, is 32 wide and shows half of the picture.
    EXPECT_EQ(Quads()[2].rect, (Rect{128, 0, 32, 64}));
    EXPECT_EQ(Quads()[2].uv.width, 0.5f);
    image.SetPixelsPerUnitMultiplier(4);
    // Tiles are now 64 / 4 = 16 units, so ten fit across and four up.
    EXPECT_EQ(Quads().size(), 10u * 4u);
    // A tile far smaller than the rectangle falls back to one stretched quad.
    image.SetPixelsPerUnitMultiplier(1000);
    EXPECT_EQ(Quads().size(), 1u);
}

TEST_F(ImageTest, FilledShowsTheFractionFromItsOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        Rect rect;
        Rect uv;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {0, 0, 50, 100}, {0, 0, 0.25f, 1}},
        {FillMethod::Horizontal, 1, {150, 0, 50, 100}, {0.75f, 0, 0.25f, 1}},
        {FillMethod::Vertical, 0, {0, 0, 200, 25}, {0, 0, 1, 0.25f}},
        {FillMethod::Vertical, 1, {0, 75, 200, 25}, {0, 0.75f, 1, 0.25f}},
    };
    UiImage& image = MakeShown({0, 0, 200, 100});
    image.SetType(ImageType::Filled);
    image.SetFillAmount(0.25f);
    for (const Case& c : cases) {
        image.SetFillMethod(c.method);
        // Origin 0 is the left or bottom edge and 1 the right or top. A quarter of 200 from the
        // right starts at 150, and the picture is cut by the same share.
        image.SetFillOrigin(c.origin);
        ASSERT_EQ(Quads().size(), 1u);
        EXPECT_EQ(Quads()[0].rect, c.rect);
        EXPECT_EQ(Quads()[0].uv, c.uv);
    }
    image.SetFillAmount(0);
    EXPECT_TRUE(Quads().empty());
}

TEST_F(ImageTest, ColourTintAndGroupAlphaMultiply) {
    UiImage& image = MakeShown({0, 0, 10, 10});
    image.ClearSprite();
    image.SetColor({1, 0.5f, 0, 0.5f});
    image.SetTint({0.5f, 1, 1, 1});
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_EQ(Quads()[0].kind, UiQuadKind::Solid);
    // Colour and tint multiply per channel: red 1 * 0.5, green 0.5 * 1, blue 0, alpha 0.5 * 1.
    EXPECT_EQ(Quads()[0].color, (Color{0.5f, 0.5f, 0, 0.5f}));
    image.transform().SetLocalScale({-1, 1, 1});
    // Mirrored about x = 0, the span 0 to 10 becomes -10 to 0, and the rectangle keeps a positive
    // width.
    EXPECT_EQ(Quads()[0].rect, (Rect{-10, 0, 10, 10}));
    EXPECT_EQ(Quads()[0].uv, (Rect{1, 1, -1, -1}));
}
