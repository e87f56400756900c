/*
 * Tests the ground of an endless stage: a grid of tiles that follows the view, the props rolled on
 * its tiles and the position questions the field manager answers. `Init` lays one tile, and the
 * grid then changes during frame steps, adding rows and columns where the view is uncovered and
 * giving back those too far out; after a far jump it starts again under the player. Helpers move
 * camera and player together, look tiles up through `Chunks()` and check the cover. Other tests
 * deal with refused stages and with the templates that tiles and props are made from.
 */
#include "core/easing/EasingManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "run/field/EndlessFieldBehavior.h"
#include "run/field/PropBehavior.h"
#include "run/field/StageChunkBehavior.h"
#include "run/field/StageFieldManager.h"
#include "run/field/StageFieldTemplates.h"
#include "run/projectiles/IStageFieldEdges.h"
#include "run/stage/StagesDatabase.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <utility>

using namespace Quellhorn;
using namespace Quellhorn::Engine;
using Quellhorn::Core::EndlessFieldBehavior;
using Quellhorn::Core::FieldView;
using Quellhorn::Core::PropBehavior;
using Quellhorn::Core::StageChunkBehavior;
using Quellhorn::Core::StageData;
using Quellhorn::Core::StageFieldManager;
using Quellhorn::Core::StageType;

namespace {

// The sample tiles are 4 by 4; the view is 16:9 with half a height of 5, so it spans
// 17.78 by 10 units and needs 5 columns and 3 rows of tiles to be covered.
constexpr float tileSize = 4;
constexpr float halfHeight = 5;
constexpr float aspect = 16.0f / 9.0f;

// Takes the chance before the amount, while a `propChances` entry holds name, amount and chance in
// that order. Chances are in per cent, from 0 to 100.
StageData EndlessStage(bool spawnProp = false, float chance = 0, int maxAmount = 1) {
    StageData stage;
    stage.id.value = "test";
    stage.stageType = StageType::Endless;
    stage.stageFieldData.chunks = {"Meadow Tile"};
    stage.stageFieldData.propChances = {{"Meadow Rock", maxAmount, chance}};
    stage.spawnProp = spawnProp;
    return stage;
}

class StageFieldTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        Random::InitState(11);
        GameObject::Create("Easing Manager").AddComponent<Core::Easing::EasingManager>();
        camera = &GameObject::Create("Main Camera").AddComponent<Camera>();
        camera->SetOrthographicSize(halfHeight);
        camera->SetAspect(aspect);
        player = &GameObject::Create("Player");
        manager = &GameObject::Create("Stage Field Manager").AddComponent<StageFieldManager>();
        manager->SetPlayer(player);
    }

    // Needs a successful `Init` on an endless stage. With no field the cast gives null and the
    // dereference is undefined.
    EndlessFieldBehavior& Endless() { return *dynamic_cast<EndlessFieldBehavior*>(manager->Field()); }

    // The camera sets the view and the player the place where a restarted grid begins, so both
    // move together.
    void MoveTo(Vector2 at) {
        camera->transform().SetPosition({at.x, at.y, -10});
        player->transform().SetPosition({at.x, at.y, 0});
    }

    // Rebuilt from the constants and the camera position, so the cover is checked against a view
    // the field didn't supply. At the origin it reaches 5 x 16 / 9 = 8.89 to each side and 5 up
    // and down.
    FieldView View() const {
        const Vector3 at = camera->transform().position();
        return {{at.x, at.y}, halfHeight * aspect, halfHeight};
    }

    size_t TileCount() {
        size_t count = 0;
        for (const auto& row : Endless().Chunks())
            count += row.size();
        return count;
    }

    // Being a set, it merges two tiles on the same spot, so overlaps show up as fewer places than
    // `TileCount` gives.
    std::set<std::pair<float, float>> TilePlaces() {
        std::set<std::pair<float, float>> places;
        for (const auto& row : Endless().Chunks())
            for (const auto& tile : row)
                places.insert({tile->transform().position().x, tile->transform().position().y});
        return places;
    }

    // The grid tile centred at `at`, or null.
    StageChunkBehavior* TileAt(Vector2 at) {
        for (const auto& row : Endless().Chunks())
            for (const auto& tile : row)
                if (tile->transform().position().x == at.x && tile->transform().position().y == at.y)
                    return tile.Get();
        return nullptr;
    }

    // Steps until the grid holds a tile centred at `at`; the number of frames it took (0: never
    // within `limit`).
    int StepsUntilTileAt(Vector2 at, int limit = 10) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (TileAt(at))
                return frame;
        }
        return 0;
    }

    // Every row as wide as the first, tiles edge to edge, and the laid area covering the view.
    void ExpectCoveredGrid() {
        // The fatal checks need a function returning void, and a failure ends just this helper,
        // not the test that called it.
        const auto& rows = Endless().Chunks();
        ASSERT_FALSE(rows.empty());
        const FieldView view = View();
        // Rows run from top to bottom and the tiles in a row from left to right, so x grows by 4
        // along a row and y falls by 4 from one row to the next.
        for (size_t r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(rows[r].size(), rows[0].size());
            for (size_t k = 0; k < rows[r].size(); ++k) {
                const Vector3 at = rows[r][k]->transform().position();
                EXPECT_TRUE(rows[r][k]->gameObject().activeSelf());
                EXPECT_FLOAT_EQ(at.x, rows[0][k]->transform().position().x);
                EXPECT_FLOAT_EQ(at.y, rows[r][0]->transform().position().y);
                if (k > 0) {
                    EXPECT_FLOAT_EQ(at.x - rows[r][k - 1]->transform().position().x, tileSize);
                }
                if (r > 0) {
                    EXPECT_FLOAT_EQ(rows[r - 1][k]->transform().position().y - at.y, tileSize);
                }
            }
        }
        // The first tile of the first row is the upper left corner and the last tile of the last
        // row the lower right, so these two settle all four edges.
        EXPECT_LE(rows.front().front()->LeftBound(), view.centre.x - view.halfWidth);
        EXPECT_GE(rows.back().back()->RightBound(), view.centre.x + view.halfWidth);
        EXPECT_GE(rows.front().front()->TopBound(), view.centre.y + view.halfHeight);
        EXPECT_LE(rows.back().back()->BottomBound(), view.centre.y - view.halfHeight);
    }

    Camera* camera = nullptr;
    GameObject* player = nullptr;
    StageFieldManager* manager = nullptr;
};

TEST_F(StageFieldTest, EndlessGridGrowsToCoverTheViewAndThenStandsStill) {
    ASSERT_TRUE(manager->Init(EndlessStage(), nullptr));
    ASSERT_EQ(TileCount(), 1u);
    EXPECT_EQ(TilePlaces(), (std::set<std::pair<float, float>>{{0.0f, 0.0f}}));
    // The grid is kept up to date from the frame after set-up: the routine that allows it runs
    // after that frame's update.
    Step();
    EXPECT_TRUE(Endless().Waiting());
    EXPECT_EQ(TileCount(), 1u);
    // At most one row or column per side each frame: two frames lay 3 by 5.
    Step();
    // The single tile gained a row or column on each of its four sides, giving 3 by 3. That is 12
    // units, enough for the height of 10 but short of the 17.78 across, so the next frame adds
    // just two columns.
    EXPECT_EQ(TileCount(), 9u);
    Step();
    EXPECT_EQ(TileCount(), 15u);
    ExpectCoveredGrid();
    const auto settled = TilePlaces();
    Steps(120);
    EXPECT_EQ(TilePlaces(), settled);
    EXPECT_EQ(Endless().Chunks().size(), 3u);
    EXPECT_EQ(Endless().Chunks().front().size(), 5u);
}

TEST_F(StageFieldTest, FarJumpEmptiesTheGridAndRestartsItUnderThePlayer) {
    ASSERT_TRUE(manager->Init(EndlessStage(), nullptr));
    Steps(5);
    ASSERT_EQ(TileCount(), 15u);
    // These raw pointers stay usable because tiles given back are switched off and kept for reuse.
    std::set<StageChunkBehavior*> before;
    for (const auto& row : Endless().Chunks())
        for (const auto& tile : row)
            before.insert(tile.Get());

    // Tile centres so far are multiples of 4. These coordinates aren't, so a tile found exactly
    // here can't belong to the old grid pattern.
    MoveTo({1000.3f, -500.7f});
    // The outer rows and columns go first; once the first row is empty the grid restarts with a
    // tile exactly under the player.
    const int frames = StepsUntilTileAt({1000.3f, -500.7f});
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 3);
    // An old tile may be in use again in the new grid; if it isn't, it must be switched off, or it
    // would stay on show at its old place.
    for (StageChunkBehavior* old : before) {
        bool inGrid = false;
        for (const auto& row : Endless().Chunks())
            for (const auto& tile : row)
                inGrid = inGrid || tile.Get() == old;
        EXPECT_TRUE(inGrid || !old->gameObject().activeSelf());
    }
    Steps(4);
    EXPECT_EQ(TileCount(), 15u);
    ExpectCoveredGrid();
    // The tiles given back were reused: no tile beyond the largest grid so far was made.
    int active = 0, pooled = 0;
    for (Transform* child : manager->transform().Find("Stage Field")->children())
        if (child->gameObject().GetComponent<StageChunkBehavior>()) {
            ++pooled;
            active += child->gameObject().activeSelf() ? 1 : 0;
        }
    EXPECT_EQ(active, 15);
    EXPECT_EQ(pooled, 15);
}

TEST_F(StageFieldTest, ColumnIsRemovedOnlyPastTheRemovePadding) {
    ASSERT_TRUE(manager->Init(EndlessStage(), nullptr));
    Steps(5);
    ASSERT_EQ(Endless().Chunks().front().front()->transform().position().x, -8.0f);
    // Camera x minus this is the view's left edge: -6 + 8.89 + 1.5 = 4.39 puts the edge at -4.5,
    // 1.5 units right of the column. With 2.5 the edge is at -3.5, and the next column, from -6 to
    // -2, still covers it.
    const float halfWidth = halfHeight * aspect;
    // The left column's right bound is -6: 1.5 units beyond the view's left edge it stays.
    MoveTo({-6 + halfWidth + 1.5f, 0});
    Steps(3);
    EXPECT_EQ(Endless().Chunks().front().front()->transform().position().x, -8.0f);
    // At 2.5 units (both ends of the column out) the column goes.
    MoveTo({-6 + halfWidth + 2.5f, 0});
    Steps(3);
    EXPECT_EQ(Endless().Chunks().front().front()->transform().position().x, -4.0f);
    ExpectCoveredGrid();
}

TEST_F(StageFieldTest, TileVisibilityAndGrowthTestsAtTheirEdges) {
    ASSERT_TRUE(manager->Init(EndlessStage(), nullptr));
    StageChunkBehavior& tile = *Endless().Chunks().front().front();
    const FieldView view{{0, 0}, 8, 5};
    struct Case {
        Vector2 centre;
        bool visible;
    };
    // Tiles of 4 units: a centre 2 units past an edge puts the near side on it.
    const Case cases[] = {
        {{-8 - 2 - 1.5f, 0}, true}, {{-8 - 2 - 2.0f, 0}, true}, {{-8 - 2 - 2.5f, 0}, false},
        {{8 + 2 + 1.5f, 0}, true},  {{8 + 2 + 2.5f, 0}, false}, {{0, 5 + 2 + 2.0f}, true},
        {{0, 5 + 2 + 2.5f}, false}, {{0, -5 - 2 - 1.5f}, true}, {{0, -5 - 2 - 2.5f}, false},
        {{-12.5f, 9.5f}, false},
    };
    // A tile counts as visible up to 2 units past the view, that limit included: a centre at -12
    // has its right side at -10, 2 left of the edge at -8, and passes, while -12.5 fails.
    for (const Case& c : cases) {
        tile.transform().SetPosition({c.centre.x, c.centre.y, 0});
        EXPECT_EQ(tile.IsVisible(view), c.visible) << c.centre.x << ", " << c.centre.y;
    }
    // A tile whose edge lies exactly on the view's edge has nothing empty beyond it.
    tile.transform().SetPosition({-6, 3, 0});
    // At (-6, 3) the tile spans -8 to -4 across and 1 to 5 in height, meeting the left and top
    // edges exactly. The later move to (6.01, -3.01) puts it 0.01 past the right and bottom edges.
    EXPECT_FALSE(tile.HasEmptyLeft(view));
    EXPECT_FALSE(tile.HasEmptyTop(view));
    EXPECT_TRUE(tile.HasEmptyRight(view));
    EXPECT_TRUE(tile.HasEmptyBottom(view));
    tile.transform().SetPosition({6.01f, -3.01f, 0});
    EXPECT_TRUE(tile.HasEmptyLeft(view));
    EXPECT_TRUE(tile.HasEmptyTop(view));
    EXPECT_FALSE(tile.HasEmptyRight(view));
    EXPECT_FALSE(tile.HasEmptyBottom(view));
}

// An endless field has no border and no fence is standing, so the fence flag makes no difference,
// even for points at the largest finite float.
TEST_F(StageFieldTest, ValidatePositionOnTheEndlessFieldAcceptsEveryPoint) {
    ASSERT_TRUE(manager->Init(EndlessStage(), nullptr));
    const float huge = std::numeric_limits<float>::max();
    const Vector2 points[] = {{0, 0}, {1e6f, -1e6f}, {-huge, huge}, {0.5f, -0.25f}};
    for (const Vector2 point : points)
        for (const float offset : {0.0f, 0.6f})
            for (const bool withFence : {false, true})
                EXPECT_TRUE(manager->ValidatePosition(point, offset, withFence))
                    << point.x << ", " << point.y;
    // The starting 7 must be overwritten: the edge tests report a distance of 0 when the point
    // isn't outside.
    float distance = 7;
    EXPECT_FALSE(manager->IsPointOutsideFieldRight({1e6f, 0}, distance));
    EXPECT_EQ(distance, 0);
    distance = 7;
    EXPECT_FALSE(manager->IsPointOutsideFieldBottom({0, -1e6f}, distance));
    EXPECT_EQ(distance, 0);
    // With no border to pick from, the random border position is zero, and a ray runs on to its
    // end point unshortened, even with an offset.
    EXPECT_EQ(manager->GetRandomPositionOnBorder(), Vector2::Zero());
    EXPECT_EQ(manager->GetIntersectionPoint({1, 2}, {30, -40}, 0.5f, true), Vector2(30, -40));
    // Bouncing projectiles turn at the live manager's edges.
    EXPECT_EQ(Core::IStageFieldEdges::Current(), manager);
}

TEST_F(StageFieldTest, StagesWhoseGroundCantBeLaidAreRefused) {
    struct Case {
        StageType kind;
        const char* tile;
        const char* prop;
        bool spawnProp;
        const char* logged;
    };
    const Case cases[] = {
        {static_cast<StageType>(7), "Meadow Tile", "Meadow Rock", true, "no kind of field 7"},
        {StageType::Endless, "No Such Tile", "Meadow Rock", true, "no tile template 'No Such Tile'"},
        {StageType::Endless, "", "Meadow Rock", false, "no tile template ''"},
        {StageType::Endless, "Meadow Tile", "No Such Rock", true, "no prop template 'No Such Rock'"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        StageData stage = EndlessStage(c.spawnProp, 50, 2);
        stage.stageType = c.kind;
        // With the list empty the single `chunk` name is used, as the tile names in the logged
        // errors show.
        stage.stageFieldData.chunks = {};
        stage.stageFieldData.chunk = c.tile;
        stage.stageFieldData.propChances[0].prop = c.prop;
        EXPECT_FALSE(manager->Init(stage, nullptr)) << c.logged;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.logged;
        // A refused stage leaves the manager with no field, and it then rejects even the origin,
        // which an endless field accepts. The step afterwards runs a frame in that state.
        EXPECT_EQ(manager->Field(), nullptr);
        EXPECT_FALSE(manager->ValidatePosition({0, 0}, 0, false));
        Step();
    }
}

TEST_F(StageFieldTest, PropsRollOnEveryNewTileButNotOnFirstOrRestartTiles) {
    ASSERT_TRUE(manager->Init(EndlessStage(true, 100, 1), nullptr));
    // Kept by reference and compared by address, because the tile's place in the grid changes as
    // rows and columns are put in front of it.
    const auto& first = *Endless().Chunks().front().front();
    EXPECT_TRUE(first.prop.empty());
    Steps(5);
    int withProps = 0;
    for (const auto& row : Endless().Chunks())
        for (const auto& tile : row) {
            if (tile.Get() == &first)
                continue;
            // chance 100 and maxAmount 1: exactly one prop, inside the tile.
            ASSERT_EQ(tile->prop.size(), 1u);
            const Vector3 at = tile->prop[0]->transform().position();
            EXPECT_GE(at.x, tile->LeftBound());
            EXPECT_LE(at.x, tile->RightBound());
            EXPECT_GE(at.y, tile->BottomBound());
            EXPECT_LE(at.y, tile->TopBound());
            EXPECT_TRUE(tile->prop[0]->gameObject().activeSelf());
            ++withProps;
        }
    EXPECT_EQ(withProps, 14);

    MoveTo({500, 500});
    ASSERT_GT(StepsUntilTileAt({500, 500}), 0);
    // The restart tile carries nothing, the tiles grown around it roll again; the props of the
    // tiles given back went back too.
    for (const auto& row : Endless().Chunks())
        for (const auto& tile : row)
            EXPECT_EQ(tile->prop.size(), tile.Get() == TileAt({500, 500}) ? 0u : 1u);
    // Every live prop stands on a tile of the grid: those of the tiles given back were released.
    int live = 0;
    for (Transform* child : manager->transform().Find("Stage Field")->children())
        if (child->gameObject().GetComponent<PropBehavior>() && child->gameObject().activeSelf())
            ++live;
    EXPECT_EQ(static_cast<size_t>(live), TileCount() - 1);
}

TEST_F(StageFieldTest, PropCountsFollowChanceAndMaxAmount) {
    struct Case {
        float chance;
        int maxAmount;
        std::set<size_t> counts;
    };
    const Case cases[] = {
        {0, 3, {0}},
        {100, 1, {1}},
        {100, 2, {1, 2}},
        {100, 3, {1, 2, 3}},
    };
    // All rolls are made on a single tile with no frame steps. Comparing whole sets over 200 rolls
    // demands that each count from 1 to the maximum turns up and that no other does; at a chance
    // of 100 a roll must never give zero.
    for (const Case& c : cases) {
        ASSERT_TRUE(manager->Init(EndlessStage(true, c.chance, c.maxAmount), nullptr));
        StageChunkBehavior& tile = *Endless().Chunks().front().front();
        std::set<size_t> seen;
        for (int roll = 0; roll < 200; ++roll) {
            Endless().SpawnProp(tile);
            seen.insert(tile.prop.size());
            for (const auto& standing : tile.prop)
                standing->gameObject().SetActive(false);
            tile.prop.clear();
        }
        EXPECT_EQ(seen, c.counts) << c.chance << " " << c.maxAmount;
    }
    // A 35 per cent chance is used about a third of the time.
    ASSERT_TRUE(manager->Init(EndlessStage(true, 35, 1), nullptr));
    StageChunkBehavior& tile = *Endless().Chunks().front().front();
    int used = 0;
    for (int roll = 0; roll < 2000; ++roll) {
        Endless().SpawnProp(tile);
        // With an amount of 1 a roll adds 0 or 1, so the sum is the number of rolls that hit. Over
        // 2000 rolls the standard deviation of the share is about 0.011, so the tolerance of 0.04
        // is nearly four times that.
        used += static_cast<int>(tile.prop.size());
        for (const auto& standing : tile.prop)
            standing->gameObject().SetActive(false);
        tile.prop.clear();
    }
    EXPECT_NEAR(used / 2000.0, 0.35, 0.04);
    // Each set-up started from bare ground: only the last field's objects are left.
    Step();
    // Five set-ups ran on this manager, so a single child means the four earlier fields are gone.
    EXPECT_EQ(manager->transform().childCount(), 1);
}

TEST_F(StageFieldTest, DissolvedPropFadesThenGoesBackWithCleanMaterialValues) {
    ASSERT_TRUE(manager->Init(EndlessStage(true, 100, 1), nullptr));
    Steps(3);
    // The last tile of the top row was grown after the first tile, so at a chance of 100 it has
    // its one prop.
    PropBehavior& prop = *Endless().Chunks().front().back()->prop.at(0);
    SpriteRenderer& renderer = *prop.spriteRenderer;
    renderer.SetColor(SpriteRenderer::overlayId, Color{1, 0, 0, 1});
    prop.Dissolve();
    // 10 frames of 0.02 make 0.2 seconds, partway through the fade; the 30 after them reach 0.8,
    // past its end.
    Steps(10, 0.02);
    EXPECT_GT(renderer.dissolve(), 0.0f);
    EXPECT_LT(renderer.dissolve(), 1.0f);
    EXPECT_TRUE(prop.gameObject().activeSelf());
    Steps(30, 0.02);
    // The renderer can still be read because the prop is switched off, not destroyed. A leftover
    // dissolve or overlay would show when the prop is used again.
    EXPECT_FALSE(prop.gameObject().activeSelf());
    EXPECT_EQ(renderer.dissolve(), 0.0f);
    EXPECT_EQ(renderer.overlay(), Color::Clear());
}

TEST(StageFieldTemplatesTest, TileWithoutAreaIsRefusedWithFileAndKey) {
    LogCapture log;
    Core::StageFieldTemplates record;
    record.tiles = {{"Good Test Tile", "meadow_tile", {4, 4}, -1000},
                    {"Flat Test Tile", "meadow_tile", {4, 0}, -1000},
                    {"Thin Test Tile", "meadow_tile", {-1, 4}, -1000}};
    // The result is the number of records refused. A bad record doesn't stop the good one from
    // being registered, and the logged index counts from 0, so the flat tile is tiles[1].
    EXPECT_EQ(Core::StageFieldTemplates::Register(record, "stage_field.json"), 2);
    EXPECT_TRUE(Template::Exists("Good Test Tile"));
    EXPECT_FALSE(Template::Exists("Flat Test Tile"));
    EXPECT_FALSE(Template::Exists("Thin Test Tile"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "stage_field.json: tiles[1].size"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "stage_field.json: tiles[2].size"));
}

TEST_F(StageFieldTest, EverySampleStageNamesTemplatesThatExist) {
    const Core::StagesDatabase database = Core::StagesDatabase::Load();
    ASSERT_EQ(database.StagesCount(), 4);
    for (const StageData& stage : database.stages) {
        for (const std::string& tile : stage.stageFieldData.GetChunks())
            EXPECT_TRUE(Template::Exists(tile)) << stage.Id() << ": " << tile;
        for (const auto& entry : stage.stageFieldData.propChances)
            EXPECT_TRUE(Template::Exists(entry.prop)) << stage.Id() << ": " << entry.prop;
    }
    // The meadow, the one endless stage, is laid with its own tile and props.
    ASSERT_TRUE(manager->Init(database.stages[0], nullptr));
    Steps(5);
    const StageChunkBehavior& tile = *Endless().Chunks().front().front();
    // The grid tests count on this size: the 4 unit steps they expect come from `tileSize`, not
    // from the template.
    EXPECT_EQ(tile.Size(), Vector2(tileSize, tileSize));
    ASSERT_NE(tile.sprite->sprite(), nullptr);
    EXPECT_EQ(tile.sprite->sprite()->name(), "meadow_tile");
}

} // namespace
