/*
 * Places sprite renderers before a camera, builds draw frames and checks the batches, vertices and
 * passes in them. Changes to a renderer wait until BuildFrame, so the tests change something,
 * build, and read the result before building again. The fixture's two sprites lie on different
 * textures, which lets a batch's texture tell whose sprite it draws. Two tests at the end need no
 * engine and load sprite sheets, one broken and one good.
 */
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <fstream>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

// Two unit sprites on atlas pages of their own, so they are two textures.
const Sprite& OwnPageSprite(const char* name) {
    // The library keeps sprites beyond a single test, so the setup of a later test finds the one
    // made earlier.
    if (const Sprite* made = Sprite::Find(name))
        return *made;
    Image image(32, 32);
    image.Fill({200, 200, 200, 255});
    SpriteSettings settings;
    // 32 pixels at 32 per unit make the sprite one unit wide and high.
    settings.pixelsPerUnit = 32;
    return *SpriteLibrary::Add(name, image, settings, true);
}

class DrawListTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        GameObject::Create("camera").AddComponent<Camera>();
        a = &OwnPageSprite("draw list A");
        b = &OwnPageSprite("draw list B");
    }
    // Without a position the sprite lands at the origin, in the camera's view and on top of the
    // others, so only order and texture decide how it is drawn.
    SpriteRenderer& Add(const Sprite& sprite, int order, Vector2 at = {}) {
        GameObject& object = GameObject::Create("sprite");
        object.transform().SetPosition(at);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(&sprite);
        renderer.SetSortingOrder(order);
        return renderer;
    }
    // The textures of the frame's batches, in drawing order.
    std::vector<int> Batches() {
        std::vector<int> textures;
        // Builds a new frame on every call. A later call to frame() reads this same build again.
        for (const DrawBatch& batch : engine->System<RenderSystem>().BuildFrame().batches)
            textures.push_back(batch.texture);
        return textures;
    }
    const Sprite* a = nullptr;
    const Sprite* b = nullptr;
};

TEST_F(DrawListTest, OneBatchPerTextureRunInSortingOrder) {
    Add(*a, 0);
    Add(*b, 0);
    Add(*a, 0);
    Add(*b, 0);
    // Equal orders group by texture.
    EXPECT_EQ(Batches(), (std::vector<int>{a->texture(), b->texture()}));
    // An order between them splits the runs: a, then b above, then a above that.
    Add(*b, 1);
    // The b of order 1 follows the two of order 0 on the same texture and joins their batch. Only
    // the a of order 2 needs a new one, which gives three batches and not four.
    Add(*a, 2);
    EXPECT_EQ(Batches(), (std::vector<int>{a->texture(), b->texture(), a->texture()}));
    const DrawFrame& frame = engine->System<RenderSystem>().frame();
    // Six sprites of one quad each, with four vertices and two triangles per quad.
    EXPECT_EQ(frame.vertices.size(), 6u * 4);
    EXPECT_EQ(frame.indices.size(), 6u * 6);
    EXPECT_EQ(engine->System<RenderSystem>().visibleCount(), 6u);
}

TEST_F(DrawListTest, CulledDisabledAndDestroyedRenderersAreNotDrawn) {
    SpriteRenderer& shown = Add(*a, 0);
    // 50 units to the side is outside the camera's view.
    SpriteRenderer& far = Add(*a, 0, {50, 0});
    SpriteRenderer& disabled = Add(*b, 0);
    SpriteRenderer& destroyed = Add(*b, 0);
    disabled.SetEnabled(false);
    Destroy(destroyed.gameObject());
    // Runs a frame so that the destroyed object is really gone before the counts are read.
    Step();
    EXPECT_EQ(Batches(), (std::vector<int>{a->texture()}));
    EXPECT_EQ(engine->System<RenderSystem>().visibleCount(), 1u);
    // The culled renderer still counts as registered; the disabled and the destroyed one do not.
    EXPECT_EQ(engine->System<RenderSystem>().rendererCount(), 2u);
    EXPECT_FALSE(far.IsVisible());
    EXPECT_TRUE(shown.IsVisible());
    disabled.SetEnabled(true);
    EXPECT_EQ(Batches(), (std::vector<int>{a->texture(), b->texture()}));
}

TEST_F(DrawListTest, OverlayAddsAnAdditiveSilhouettePassRightAfterItsSprite) {
    Add(*a, 0);
    Add(*a, 1).SetColor("_Overlay", Color{1, 0, 0, 1});
    Add(*a, 2);
    const DrawFrame& frame = engine->System<RenderSystem>().BuildFrame();
    ASSERT_EQ(frame.batches.size(), 3u);
    // The silhouette uses the sprite's own texture number with the lowest bit set.
    EXPECT_EQ(frame.batches[1].texture, a->texture() | 1);
    EXPECT_EQ(frame.batches[1].blend, BlendMode::Additive);
    EXPECT_EQ(frame.batches[0].indexCount, 12u) << "the first two sprites share a batch";
    // The third sprite has the same texture as the first two, but the overlay has to be drawn
    // between them, so it cannot join their batch.
    EXPECT_EQ(frame.batches[2].indexCount, 6u);
}

TEST_F(DrawListTest, DissolveDropsCellsInProportion) {
    SpriteRenderer& sprite = Add(*a, 0);
    // A dissolving sprite is drawn as a square grid of cells, each a quad of its own or left out.
    int cells = SpriteRenderer::dissolveCells * SpriteRenderer::dissolveCells;
    // At 0 the sprite is still one whole quad and not a full grid. At 0.25 three quarters of the
    // cells are left, and at 1 nothing is drawn.
    struct Case {
        float dissolve;
        size_t quads;
    } cases[] = {
        {0, 1}, {0.25f, static_cast<size_t>(cells * 3 / 4)}, {0.5f, static_cast<size_t>(cells / 2)}, {1, 0}};
    for (const Case& c : cases) {
        // The name has to be spelled just like this; one the renderer does not know, like "_Glow"
        // below, logs an error.
        sprite.SetFloat("_Disolve", c.dissolve);
        EXPECT_EQ(engine->System<RenderSystem>().BuildFrame().vertices.size(), c.quads * 4) << c.dissolve;
    }
    LogCapture log;
    sprite.SetFloat("_Glow", 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "_Glow"));
}

TEST_F(DrawListTest, ChangesAfterEnablingReachTheDrawLists) {
    SpriteRenderer& sprite = Add(*a, 0, {1, 0});
    auto frame = [&]() -> const DrawFrame& { return engine->System<RenderSystem>().BuildFrame(); };
    // Kept as a number, because the next build replaces the vertices.
    float right = frame().vertices[1].x;
    sprite.SetColor(Color{1, 0, 0, 0.5f});
    EXPECT_EQ(frame().vertices[0].g, 0);
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(frame().vertices[0].a, 128);
    sprite.SetFlipX(true);
    EXPECT_LT(frame().vertices[1].x, right) << "the flipped quad's second corner is on the left";
    sprite.SetSprite(b);
    EXPECT_EQ(frame().batches[0].texture, b->texture());
    sprite.SetColor("_Overlay", Color::White());
    EXPECT_EQ(frame().batches.size(), 2u);
    // An overlay with no alpha takes its extra batch away again.
    sprite.SetColor("_Overlay", Color::Clear());
    EXPECT_EQ(frame().batches.size(), 1u);
    sprite.SetSortingOrder(5);
    Add(*a, 4, {1, 0});
    EXPECT_EQ(frame().batches[1].texture, b->texture()) << "order 5 above order 4";

    // Values set while the renderer was off are there when it comes back.
    sprite.gameObject().SetActive(false);
    // Moves b from above the sprite of order 4 to below it, so b has to be in the first batch when
    // it returns.
    sprite.SetSortingOrder(3);
    sprite.gameObject().SetActive(true);
    EXPECT_EQ(frame().batches[0].texture, b->texture());
}

// Changes are kept by the renderer's place in the list until the next build; places move when
// the list is compacted (headless too, where nothing is built for a long time).
TEST_F(DrawListTest, ChangesQueuedBeforeRenderersLeaveOrMoveStillReachTheDrawLists) {
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 10; ++i)
        sprites.push_back(&Add(*a, 0));
    SpriteRenderer& kept = *sprites.back();
    // Queued while this renderer has the last of ten places. The nine before it leave, so it will
    // have moved by the time the change is used.
    kept.SetColor(Color{1, 0, 0, 1});
    kept.SetSprite(b);
    for (int i = 0; i < 9; ++i) {
        // Blue for the ones about to go. If a change were applied by its old place, kept could
        // turn blue.
        sprites[static_cast<size_t>(i)]->SetColor(Color{0, 0, 1, 1});
        Destroy(sprites[static_cast<size_t>(i)]->gameObject());
    }
    Step();
    EXPECT_EQ(engine->System<RenderSystem>().rendererCount(), 1u);
    kept.SetSortingOrder(2);
    SpriteRenderer& added = Add(*a, 1);
    const DrawFrame& frame = engine->System<RenderSystem>().BuildFrame();
    ASSERT_EQ(frame.batches.size(), 2u);
    EXPECT_EQ(frame.batches[0].texture, a->texture());
    EXPECT_EQ(frame.batches[1].texture, b->texture()) << "order 2 above order 1";
    // Vertex 4 is the first corner of the second quad, which is kept: red as queued, with none of
    // the blue.
    EXPECT_EQ(frame.vertices[4].r, 255);
    EXPECT_EQ(frame.vertices[4].b, 0);

    // Turned off and on with a change between builds: the change is drawn once, in its new place.
    added.SetColor(Color{0, 1, 0, 1});
    added.gameObject().SetActive(false);
    added.gameObject().SetActive(true);
    const DrawFrame& again = engine->System<RenderSystem>().BuildFrame();
    // Two quads. A place left behind by switching off and on would add a third.
    ASSERT_EQ(again.vertices.size(), 8u);
    EXPECT_EQ(again.vertices[0].g, 255);
    EXPECT_EQ(again.vertices[0].r, 0);
}

TEST_F(DrawListTest, EachCameraDrawsItsOwnPassInDepthOrder) {
    Add(*a, 0);
    // 20 units away, where only the inset camera looks.
    Add(*b, 0, {20, 0});
    GameObject& inset = GameObject::Create("inset camera");
    inset.transform().SetPosition({20, 0, 0});
    auto& second = inset.AddComponent<Camera>();
    // Half of 540 by 960 is 270 by 480. The rectangle counts from the bottom and the viewport from
    // the top, so its upper edge is at 960 - 480 = 480.
    second.SetRect({0, 0, 0.5f, 0.5f});
    second.SetDepth(1);
    second.SetBackgroundColor(Color{0, 0, 1, 1});
    const DrawFrame& frame = engine->System<RenderSystem>().BuildFrame();
    ASSERT_EQ(frame.passes.size(), 2u);
    const DrawPass& last = frame.passes[1];
    EXPECT_EQ(last.viewportX, 0);
    EXPECT_EQ(last.viewportY, 480) << "the bottom-left quarter, counted from the top";
    EXPECT_EQ(last.viewportWidth, 270);
    EXPECT_EQ(last.viewportHeight, 480);
    // Sprites are culled for each camera separately: the inset pass holds b alone, while a is in
    // the first pass.
    ASSERT_EQ(last.batchCount, 1u);
    EXPECT_EQ(frame.batches[last.firstBatch].texture, b->texture());
    EXPECT_EQ(frame.batches[frame.passes[0].firstBatch].texture, a->texture());
}

TEST(SpriteLibraryTest, BrokenSheetsNameTheFileAndKey) {
    TempFolder folder;
    std::string path = (folder.Path() / "sheet.json").string();
    // Three records with a fault each: a file that is not there, no name, and zero pixels per
    // unit. All three errors are expected from one load, so reading has to go on after a broken
    // record.
    std::ofstream(path) << R"({"sprites": [{"name": "missing file", "file": "nope.svg"}, {"file": "x.svg"},
                               {"name": "bad ppu", "file": "x.svg", "pixelsPerUnit": 0}]})";
    LogCapture log;
    EXPECT_FALSE(SpriteLibrary::LoadSheet(path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'sprites[0].file'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'sprites[1]' needs a name"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'sprites[2].pixelsPerUnit'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    // A record that failed leaves no sprite behind under its name.
    EXPECT_EQ(Sprite::Find("missing file"), nullptr);
}

TEST(SpriteLibraryTest, SampleSheetGivesSizesPivotsAndBorders) {
    ASSERT_TRUE(SpriteLibrary::LoadDefaultSheet());
    const Sprite* panel = Sprite::Find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->size().x, 1);
    // 96 pixels across one unit: size is in world units, pixelSize in pixels.
    EXPECT_FLOAT_EQ(panel->pixelSize().x, 96);
    EXPECT_EQ(panel->border(), (SpriteBorder{19, 19, 19, 19}));
    const Sprite* gem = Sprite::Find("gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_FLOAT_EQ(gem->size().x, 0.4f);
    EXPECT_EQ(gem->pivot(), (Vector2{0.5f, 0.5f}));
}

} // namespace
} // namespace Quellhorn::Testing
