/*
 * Builds one scene with a known sprite at each place and judges a rendered picture of it by
 * sampling pixels. Build and the checks share the position constants below, so moving a sprite
 * also moves the points sampled for it. A check turns a world point into a column and row, reads
 * that pixel and compares it with a colour given as hex text. Build has to run and the scene has
 * to be drawn at 540 by 960 before the checks can hold.
 */
#include "tests/support/RenderTestScene.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Quellhorn::Testing {

using namespace Engine;

namespace {

constexpr float pixelsPerUnit = 96; // 960 pixels over a view 10 units high
// 540 pixels at 96 per unit make the view 5.625 units wide, so x runs from -2.8125 to 2.8125.
constexpr float viewHalfWidth = 540.0f / 2 / pixelsPerUnit;

// Where each row of the scene stands, in world units.
constexpr Vector2 slimeUnder{-1.5f, 3.5f}, heroAbove{-1.2f, 3.5f};
constexpr Vector2 layered{1.5f, 3.5f};
constexpr Vector2 arrowPlain{-1.5f, 1.5f}, arrowFlipped{1.5f, 1.5f};
constexpr Vector2 panelCentre{0, -0.5f}, panelSize{4, 1.2f};
constexpr Vector2 groundCentre{0, -2.5f}, groundSize{3, 1};
// The unit squares counted around the last two points reach down to -4.7; the view ends at -5, and
// a lower row would be counted outside the picture.
constexpr Vector2 flashed{-1.5f, -4.2f}, dissolved{0, -4.2f}, plain{1.5f, -4.2f};

SpriteRenderer& Place(const char* name, const char* sprite, Vector2 at, int order = 0) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetPosition(at);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetSortingOrder(order);
    return renderer;
}

} // namespace

// The channels widen to int before the subtraction, so 10 - 20 is -10 and does not wrap.
bool Near(Pixel a, Pixel b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The first character is skipped unchecked. Each cast keeps the low byte: for "#2a9d8f" the shift
// by 8 leaves 0x2a9d, which becomes 0x9d.
Pixel Hex(const char* text) {
    unsigned long value = std::strtoul(text + 1, nullptr, 16);
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value),
            255};
}

std::string Describe(Pixel p) {
    return fmt::format("#{:02x}{:02x}{:02x}", p.r, p.g, p.b);
}

void RenderTestScene::Build() {
    // A failed load leaves only this function, with no objects made; the caller carries on.
    ASSERT_TRUE(SpriteLibrary::LoadDefaultSheet());
    SortingLayers::Set({"Background", "Default"});
    GameObject& cameraObject = GameObject::Create("Main Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    // Half the view's height; PixelOf repeats this 5 as the top edge, so the two must change
    // together.
    camera.SetOrthographicSize(5);
    // The checks take black to mean that nothing was drawn at a point.
    camera.SetBackgroundColor(Color::Black());

    // The hero is made first but drawn above by its order; the slime is below.
    Place("hero", "hero", heroAbove, 10);
    Place("slime", "slime", slimeUnder, 0);
    // A layer beats any order: the ground (high order, lower layer) stays under the slime.
    SpriteRenderer& slimeOnTop = Place("layered slime", "slime", layered, -100);
    slimeOnTop.SetSortingLayerName("Default");
    SpriteRenderer& groundUnder = Place("layered ground", "ground", layered, 100);
    groundUnder.SetSortingLayerName("Background");

    Place("arrow", "arrow", arrowPlain);
    Place("flipped arrow", "arrow", arrowFlipped).SetFlipX(true);

    SpriteRenderer& panel = Place("panel", "panel", panelCentre);
    panel.SetDrawMode(SpriteDrawMode::Sliced);
    panel.SetSize(panelSize);
    SpriteRenderer& ground = Place("ground", "ground", groundCentre);
    ground.SetDrawMode(SpriteDrawMode::Tiled);
    ground.SetSize(groundSize);

    Place("flashed slime", "slime", flashed).SetColor("_Overlay", Color::White());
    // ExpectDissolve's accepted band of 0.3 to 0.7 is centred on this amount.
    Place("dissolved slime", "slime", dissolved).SetFloat("_Disolve", 0.5f);
    Place("plain slime", "slime", plain);
}

// Rows count down from the top, so y is subtracted from the top edge. The plain arrow at (-1.5,
// 1.5) lands at column 1.3125 * 96 = 126 and row 3.5 * 96 = 336. Nothing is clamped to the
// picture.
void RenderTestScene::PixelOf(Vector2 world, int& x, int& y) {
    x = static_cast<int>((world.x + viewHalfWidth) * pixelsPerUnit);
    y = static_cast<int>((5.0f - world.y) * pixelsPerUnit);
}

Pixel RenderTestScene::At(const Image& picture, Vector2 world) {
    int x = 0, y = 0;
    PixelOf(world, x, y);
    return picture.At(x, y);
}

void RenderTestScene::ExpectSorting(const Image& picture) {
    // The hero's body centre sits over the slime's right half.
    Pixel heroBody = At(picture, heroAbove + Vector2{0, -0.12f});
    EXPECT_TRUE(Near(heroBody, Hex("#2a9d8f"))) << "hero body " << Describe(heroBody);
    Pixel slimeLeft = At(picture, slimeUnder + Vector2{-0.25f, -0.25f});
    EXPECT_TRUE(Near(slimeLeft, Hex("#e76f51"))) << "slime beside the hero " << Describe(slimeLeft);
    Pixel layeredCentre = At(picture, layered + Vector2{0, -0.25f});
    EXPECT_TRUE(Near(layeredCentre, Hex("#e76f51"))) << "slime over the ground " << Describe(layeredCentre);
    // The ground has to show in the corner the slime leaves free; otherwise a ground that was
    // never drawn would pass the check above.
    Pixel groundCorner = At(picture, layered + Vector2{-0.46f, 0.46f});
    EXPECT_TRUE(Near(groundCorner, Hex("#2b2f3a"))) << "ground corner " << Describe(groundCorner);
}

void RenderTestScene::ExpectFlip(const Image& picture) {
    Vector2 head{0.25f, 0}, tail{-0.3f, 0};
    Pixel plainHead = At(picture, arrowPlain + head), plainTail = At(picture, arrowPlain + tail);
    // Subtracting the offsets mirrors them about the sprite's centre, so the head is looked for at
    // x 1.25 and the shaft at 1.8.
    Pixel flippedHead = At(picture, arrowFlipped - head), flippedTail = At(picture, arrowFlipped - tail);
    EXPECT_TRUE(Near(plainHead, Hex("#caf0f8"))) << "head on the right " << Describe(plainHead);
    EXPECT_TRUE(Near(plainTail, Hex("#4895ef"))) << "shaft on the left " << Describe(plainTail);
    EXPECT_TRUE(Near(flippedHead, Hex("#caf0f8"))) << "flipped head on the left " << Describe(flippedHead);
    EXPECT_TRUE(Near(flippedTail, Hex("#4895ef"))) << "flipped shaft on the right " << Describe(flippedTail);
    Pixel wherePlainHeadWas = At(picture, arrowFlipped + head);
    EXPECT_FALSE(Near(wherePlainHeadWas, Hex("#caf0f8"))) << "no head on the flipped right";
}

void RenderTestScene::ExpectSliced(const Image& picture) {
    // The frame is 0.2 units at every edge however wide the panel is stretched.
    Vector2 half = panelSize / 2;
    // The panel's left edge is at x -2, so this samples -1.9, the middle of the frame.
    Pixel leftFrame = At(picture, panelCentre + Vector2{-half.x + 0.1f, 0});
    Pixel rightFrame = At(picture, panelCentre + Vector2{half.x - 0.1f, 0});
    Pixel topFrame = At(picture, panelCentre + Vector2{0, half.y - 0.1f});
    // Sampled 0.1 past the frame's inner edge: a frame that widened with the panel would cover
    // this point.
    Pixel insideLeft = At(picture, panelCentre + Vector2{-half.x + 0.3f, 0});
    Pixel centre = At(picture, panelCentre);
    Pixel outside = At(picture, panelCentre + Vector2{-half.x - 0.1f, 0});
    EXPECT_TRUE(Near(leftFrame, Hex("#264653"))) << "left frame " << Describe(leftFrame);
    EXPECT_TRUE(Near(rightFrame, Hex("#264653"))) << "right frame " << Describe(rightFrame);
    EXPECT_TRUE(Near(topFrame, Hex("#264653"))) << "top frame " << Describe(topFrame);
    EXPECT_TRUE(Near(insideLeft, Hex("#e9d8a6"))) << "just inside the frame " << Describe(insideLeft);
    EXPECT_TRUE(Near(centre, Hex("#e9d8a6"))) << "centre " << Describe(centre);
    EXPECT_TRUE(Near(outside, Hex("#000000"))) << "beside the panel " << Describe(outside);
}

void RenderTestScene::ExpectTiled(const Image& picture) {
    // Three 1-unit tiles from the left edge: each shows the same stone at the same offset.
    Vector2 left = groundCentre - groundSize / 2;
    Vector2 stone{0.24f, 0.26f}, plainPart{0.5f, 0.5f};
    for (int tile = 0; tile < 3; ++tile) {
        Vector2 corner = left + Vector2{static_cast<float>(tile), 0};
        Pixel onStone = At(picture, corner + stone), offStone = At(picture, corner + plainPart);
        // Stone and ground differ by only 16, 18 and 22 per channel, so the default tolerance of
        // 24 would accept either for the other.
        EXPECT_TRUE(Near(onStone, Hex("#3b4150"), 10))
            << "stone of tile " << tile << " " << Describe(onStone);
        EXPECT_TRUE(Near(offStone, Hex("#2b2f3a"), 10))
            << "ground of tile " << tile << " " << Describe(offStone);
    }
    Pixel past = At(picture, left + Vector2{3.1f, 0.5f});
    EXPECT_TRUE(Near(past, Hex("#000000"))) << "past the last tile " << Describe(past);
}

void RenderTestScene::ExpectOverlay(const Image& picture) {
    Vector2 body{0, -0.25f};
    Pixel flash = At(picture, flashed + body), normal = At(picture, plain + body);
    EXPECT_TRUE(Near(normal, Hex("#e76f51"))) << "plain slime " << Describe(normal);
    EXPECT_TRUE(Near(flash, Hex("#ffffff"))) << "flashed slime " << Describe(flash);
    // This point is within the sprite's square but off its drawn shape, so an overlay that filled
    // the whole square would turn it white.
    Pixel besideFlash = At(picture, flashed + Vector2{-0.48f, 0.45f});
    EXPECT_TRUE(Near(besideFlash, Hex("#000000")))
        << "the flash stays inside the sprite " << Describe(besideFlash);
}

void RenderTestScene::ExpectDissolve(const Image& picture) {
    // Count the drawn pixels over the whole square of each sprite.
    auto count = [&](Vector2 centre) {
        int shown = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The upper left corner comes first because rows grow downwards. For the plain slime the
        // loops cover columns 366 to 461 and rows 835 to 930, which is 9216 pixels.
        PixelOf(centre + Vector2{-0.5f, 0.5f}, x0, y0);
        PixelOf(centre + Vector2{0.5f, -0.5f}, x1, y1);
        // The tight tolerance of 8 lets dark sprite pixels still count as drawn.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                shown += !Near(picture.At(x, y), Hex("#000000"), 8);
        return shown;
    };
    int whole = count(plain), half = count(dissolved);
    // Stops here if the plain slime is missing, which also keeps the division below from having a
    // zero divisor.
    ASSERT_GT(whole, 4000);
    double kept = static_cast<double>(half) / whole;
    EXPECT_GT(kept, 0.3) << half << " of " << whole;
    EXPECT_LT(kept, 0.7) << half << " of " << whole;
}

// A failed check does not stop the ones after it, so one run reports every broken feature.
void RenderTestScene::ExpectAll(const Image& picture) {
    ExpectSorting(picture);
    ExpectFlip(picture);
    ExpectSliced(picture);
    ExpectTiled(picture);
    ExpectOverlay(picture);
    ExpectDissolve(picture);
}

} // namespace Quellhorn::Testing
