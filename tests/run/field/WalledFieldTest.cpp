/*
 * Exercises stage fields bounded by walls: corridors that are open along one axis, and a fixed
 * rectangle. The fixture sets up a camera, a player and a field manager and registers tile and
 * wall templates, whose names the stage data then refers to. Each test hands such a stage to the
 * manager's Init, which must come before the field is read, then places camera or player, steps
 * frames and compares positions, limits or sizes with worked numbers. Several tests call Init
 * repeatedly on one manager, so the field under test is the one from the latest call.
 */
#include "core/easing/EasingManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "run/camera/CameraManager.h"
#include "run/field/BossFenceBehavior.h"
#include "run/field/CorridorFieldBehavior.h"
#include "run/field/PropBehavior.h"
#include "run/field/RectFieldBehavior.h"
#include "run/field/StageChunkBehavior.h"
#include "run/field/StageFieldManager.h"
#include "run/field/StageFieldTemplates.h"
#include "run/stage/StageData.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Quellhorn;
using namespace Quellhorn::Engine;
using Quellhorn::Core::CorridorFieldBehavior;
using Quellhorn::Core::RectFieldBehavior;
using Quellhorn::Core::StageChunkBehavior;
using Quellhorn::Core::StageData;
using Quellhorn::Core::StageType;

namespace {

// The view is 10 tall and 2 * 5 * 16 / 9, about 17.8, wide. The tile counts and border points
// expected below follow from these two values.
constexpr float halfHeight = 5;
constexpr float aspect = 16.0f / 9.0f;

// Tiles and wall pieces of unequal width and height, so that a mixed-up axis shows.
void RegisterTestTemplates() {
    Core::StageFieldTemplates record;
    record.tiles = {{"Wide Tile", "meadow_tile", {8, 4}, -1000},
                    {"Tall Tile", "meadow_tile", {4, 8}, -1000},
                    {"Square Tile", "meadow_tile", {10, 10}, -1000},
                    {"Broad Tile", "meadow_tile", {12, 4}, -1000}};
    for (const char* name : {"Wall A", "Wall B", "Wall C", "Wall D"})
        record.borders.push_back({name, "meadow_tile", {4, 4}, -950});
    Core::StageFieldTemplates::Register(record, "test");
}

// The same margin goes on all four sides, so a walled axis is limited at half the tile plus the
// margin: 8 / 2 + 1 = 5 for the 8-wide tile. The corner pieces stay unnamed here; the rectangle
// test names two of them itself.
StageData WalledStage(StageType kind, const char* tile, float margin, bool spawnProp = false) {
    StageData stage;
    stage.id.value = "walled";
    stage.stageType = kind;
    Core::StageFieldData& look = stage.stageFieldData;
    look.chunks = {tile};
    look.left = "Wall A";
    look.right = "Wall B";
    look.top = "Wall C";
    look.bottom = "Wall D";
    look.leftMargin = look.rightMargin = look.topMargin = look.bottomMargin = margin;
    look.propChances = {{"Meadow Rock", 1, 100}};
    stage.spawnProp = spawnProp;
    return stage;
}

class WalledFieldTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        // A fixed seed makes tests that draw border points see the same sequence on every run.
        Random::InitState(5);
        RegisterTestTemplates();
        GameObject::Create("Easing Manager").AddComponent<Core::Easing::EasingManager>();
        camera = &GameObject::Create("Main Camera").AddComponent<Camera>();
        camera->SetOrthographicSize(halfHeight);
        // Set explicitly, since ExpectCoveredLine works out the view's width from the same
        // constant.
        camera->SetAspect(aspect);
        player = &GameObject::Create("Player");
        manager = &GameObject::Create("Stage Field Manager").AddComponent<Core::StageFieldManager>();
        // The player has to be known before arenas are placed, because their centres are worked
        // out from its position.
        manager->SetPlayer(player);
    }

    // Call only after an Init that succeeded with a corridor stage. With a rectangle or no field
    // the cast gives null, and dereferencing that is undefined. The same holds for Rect() with a
    // rectangle stage.
    CorridorFieldBehavior& Corridor() { return *dynamic_cast<CorridorFieldBehavior*>(manager->Field()); }
    RectFieldBehavior& Rect() { return *dynamic_cast<RectFieldBehavior*>(manager->Field()); }

    // Moves camera and player together, so a test does not depend on which of the two a field
    // follows.
    void MoveTo(Vector2 at) {
        camera->transform().SetPosition({at.x, at.y, -10});
        player->transform().SetPosition({at.x, at.y, 0});
    }

    // Every tile of the line touches the next edge to edge along `step`, carries the wall pieces
    // at `wallOffset` to either side, and the line covers the view along its axis.
    void ExpectCoveredLine(Vector2 step, Vector2 wallOffset) {
        const auto& line = Corridor().Chunks();
        // Guards front() and back() below. An ASSERT in a helper only leaves the helper; the
        // calling test carries on.
        ASSERT_FALSE(line.empty());
        for (size_t k = 0; k < line.size(); ++k) {
            const Vector3 at = line[k]->transform().position();
            if (k > 0) {
                const Vector3 previous = line[k - 1]->transform().position();
                // The line is ordered from the top or right end down to the bottom or left end, so
                // the previous tile minus this one gives a positive step. A reversed order fails
                // here even if the tiles touch.
                EXPECT_FLOAT_EQ(previous.x - at.x, step.x);
                EXPECT_FLOAT_EQ(previous.y - at.y, step.y);
            }
            ASSERT_EQ(line[k]->borders.size(), 2u);
            for (const auto& piece : line[k]->borders) {
                const Vector3 wall = piece->transform().position();
                // The absolute value lets one offset serve both pieces, in whichever order the
                // tile holds them.
                EXPECT_FLOAT_EQ(std::abs(wall.x - at.x), wallOffset.x);
                EXPECT_FLOAT_EQ(std::abs(wall.y - at.y), wallOffset.y);
                EXPECT_TRUE(piece->activeSelf());
            }
        }
        const Vector3 view = camera->transform().position();
        // A step along y means a vertical corridor. Its front tile must then reach the top of the
        // view and its back tile the bottom; otherwise the same is asked of right and left.
        if (step.y > 0) {
            EXPECT_GE(line.front()->TopBound(), view.y + halfHeight);
            EXPECT_LE(line.back()->BottomBound(), view.y - halfHeight);
        } else {
            EXPECT_GE(line.front()->RightBound(), view.x + halfHeight * aspect);
            EXPECT_LE(line.back()->LeftBound(), view.x - halfHeight * aspect);
        }
    }

    Camera* camera = nullptr;
    GameObject* player = nullptr;
    Core::StageFieldManager* manager = nullptr;
};

TEST_F(WalledFieldTest, LimitsAndOutsideTestsOfEachWalledField) {
    // Each field's limit on its walled axes is ±5: an 8-wide or 8-tall tile with margins of 1, or
    // a 10 by 10 rectangle without margins.
    struct Case {
        StageType kind;
        const char* tile;
        float margin;
        // An axis without walls has no limit at all, so positions such as 900 must pass there.
        bool wallsOnX, wallsOnY;
    };
    const Case cases[] = {
        {StageType::VerticalEndless, "Wide Tile", 1, true, false},
        {StageType::HorizontalEndless, "Tall Tile", 1, false, true},
        {StageType::Rect, "Square Tile", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ASSERT_TRUE(manager->Init(WalledStage(c.kind, c.tile, c.margin), nullptr));
        Core::IFieldBehavior& field = *manager->Field();
        // Starts at a value no check expects, so a method that returns without writing the
        // distance is noticed, also on an open axis, where 0 is expected.
        float distance = -1;
        // On the limit is inside; 0.001 beyond it is outside by 0.001.
        EXPECT_TRUE(field.ValidatePosition({c.wallsOnX ? 5.0f : 900.0f, c.wallsOnY ? 5.0f : -900.0f}));
        EXPECT_TRUE(field.ValidatePosition({c.wallsOnX ? -5.0f : 0.0f, c.wallsOnY ? -5.0f : 0.0f}));
        // On an axis without walls the point just past 5 is still valid, hence the negation.
        EXPECT_EQ(field.ValidatePosition({5.001f, 0}), !c.wallsOnX);
        EXPECT_EQ(field.ValidatePosition({0, -5.001f}), !c.wallsOnY);
        EXPECT_EQ(field.IsPointOutsideRight({5.001f, 0}, distance), c.wallsOnX);
        EXPECT_NEAR(distance, c.wallsOnX ? 0.001f : 0, 1e-5f);
        EXPECT_EQ(field.IsPointOutsideLeft({-5.5f, 0}, distance), c.wallsOnX);
        EXPECT_NEAR(distance, c.wallsOnX ? 0.5f : 0, 1e-5f);
        EXPECT_EQ(field.IsPointOutsideTop({0, 5.001f}, distance), c.wallsOnY);
        EXPECT_NEAR(distance, c.wallsOnY ? 0.001f : 0, 1e-5f);
        // 7 below the centre with a limit of 5 leaves a distance of 2.
        EXPECT_EQ(field.IsPointOutsideBottom({0, -7}, distance), c.wallsOnY);
        EXPECT_NEAR(distance, c.wallsOnY ? 2.0f : 0, 1e-5f);
        // A point exactly on the limit, or on an open axis, is not outside, and the distance left
        // by the previous call must be set back to 0.
        EXPECT_FALSE(field.IsPointOutsideRight({5, 0}, distance));
        EXPECT_EQ(distance, 0);
        Step();
    }
}

TEST_F(WalledFieldTest, VerticalCorridorFollowsTheViewAndNeverEmpties) {
    ASSERT_TRUE(manager->Init(WalledStage(StageType::VerticalEndless, "Wide Tile", 1), nullptr));
    // Init lays a single tile; the rest of the line is added by later frames.
    EXPECT_EQ(Corridor().Chunks().size(), 1u);
    // Covering a 10-tall view takes at least three 4-tall tiles, so eight frames leave room for
    // the line to settle.
    Steps(8);
    // 4-tall tiles over a 10-tall view; walls a tile's width to either side.
    ExpectCoveredLine({0, 4}, {8, 0});
    // Once settled, the count must hold while the view stands still; a line that kept adding or
    // dropping tiles would fail after the next steps.
    const size_t standing = Corridor().Chunks().size();
    Steps(5);
    EXPECT_EQ(Corridor().Chunks().size(), standing);

    // At 0.5 per frame the view passes one 4-tall tile every 8 frames and ends at 299.5. Up to two
    // tiles above the settled count are tolerated while one end grows and the other shrinks.
    for (int frame = 0; frame < 600; ++frame) {
        MoveTo({0, frame * 0.5f});
        Step();
        ASSERT_FALSE(Corridor().Chunks().empty());
        ASSERT_LE(Corridor().Chunks().size(), standing + 2);
    }
    Steps(8);
    ExpectCoveredLine({0, 4}, {8, 0});
    // The limits follow the line's first tile, which stays on the corridor's centre line.
    EXPECT_FLOAT_EQ(Corridor().LowLimit(), -5);
    // Half of the 8-wide tile plus the margin of 1, unchanged by the distance travelled.
    EXPECT_FLOAT_EQ(Corridor().HighLimit(), 5);

    // A far jump: the line empties at one end while the other grows, one tile per frame, and
    // never loses its last tile.
    MoveTo({0, -5000});
    // Forty frames at one 4-tall tile each bridge about 160 of the more than 5000 units, so only a
    // line that is not empty is asked for, not a covered view.
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        ASSERT_GE(Corridor().Chunks().size(), 1u);
    }
}

TEST_F(WalledFieldTest, HorizontalCorridorLaysUnequalTilesEdgeToEdgeWithTopAndBottomWalls) {
    ASSERT_TRUE(manager->Init(WalledStage(StageType::HorizontalEndless, "Tall Tile", 1), nullptr));
    // The view is about 17.8 wide, so at least five 4-wide tiles are needed.
    Steps(10);
    // 4-wide tiles along x; the top and bottom pieces a tile's height away, whatever the left and
    // right templates say.
    ExpectCoveredLine({4, 0}, {0, 8});
    for (int frame = 0; frame < 300; ++frame) {
        // Runs towards negative x, so the line grows at its back end, the opposite of the climb in
        // the vertical test.
        MoveTo({-frame * 0.5f, 0});
        Step();
    }
    Steps(10);
    ExpectCoveredLine({4, 0}, {0, 8});
    // In this corridor the limits are heights: half of the 8-tall tile plus the margin of 1.
    EXPECT_FLOAT_EQ(Corridor().LowLimit(), -5);
    EXPECT_FLOAT_EQ(Corridor().HighLimit(), 5);
}

TEST_F(WalledFieldTest, PropsOnNewCorridorTilesAndOnTheRectangleButNotOnTheFirstCorridorTile) {
    ASSERT_TRUE(manager->Init(WalledStage(StageType::VerticalEndless, "Wide Tile", 1, true), nullptr));
    // Remembered by address, to tell the starting tile from those added later; the camera does not
    // move in between.
    const StageChunkBehavior* first = Corridor().Chunks().front().Get();
    EXPECT_TRUE(first->prop.empty());
    Steps(8);
    ASSERT_GT(Corridor().Chunks().size(), 1u);
    for (const auto& tile : Corridor().Chunks())
        EXPECT_EQ(tile->prop.size(), tile.Get() == first ? 0u : 1u);

    ASSERT_TRUE(manager->Init(WalledStage(StageType::Rect, "Square Tile", 0, true), nullptr));
    // Unlike a corridor's starting tile, the rectangle's only tile does get a prop.
    EXPECT_EQ(Rect().Chunk()->prop.size(), 1u);
}

TEST_F(WalledFieldTest, RectangleIsFramedByEveryPieceItNamesAndNeverChanges) {
    StageData stage = WalledStage(StageType::Rect, "Square Tile", 0);
    stage.stageFieldData.topLeft = "Wall A";
    stage.stageFieldData.bottomRight = "Wall B";
    ASSERT_TRUE(manager->Init(stage, nullptr));
    // The order matters: top, bottom, left, right, then the corners. Corners without a name leave
    // no gap, so the two named ones follow directly. Each piece stands 10 away, the size of the
    // tile.
    const Vector2 expected[] = {{0, 10}, {0, -10}, {-10, 0}, {10, 0}, {-10, 10}, {10, -10}};
    ASSERT_EQ(Rect().Borders().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Vector3 at = Rect().Borders()[i]->transform().position();
        EXPECT_EQ(Vector2(at.x, at.y), expected[i]) << i;
    }
    // The view leaves the rectangle completely, yet its tile must neither follow nor be switched
    // off.
    MoveTo({40, 40});
    Steps(5);
    EXPECT_EQ(Rect().Chunk()->transform().position(), Vector3(0, 0, 0));
    EXPECT_TRUE(Rect().Chunk()->gameObject().activeSelf());
}

TEST_F(WalledFieldTest, BorderPointsLieOnTheFieldsEdges) {
    // Each quarter of the range includes its upper end: 0.25 is still Left, and 0.75 still Bottom,
    // while 0.7501 is already Top.
    EXPECT_EQ(RectFieldBehavior::EdgeFor(0.25f), RectFieldBehavior::Edge::Left);
    EXPECT_EQ(RectFieldBehavior::EdgeFor(0.5f), RectFieldBehavior::Edge::Right);
    EXPECT_EQ(RectFieldBehavior::EdgeFor(0.75f), RectFieldBehavior::Edge::Bottom);
    EXPECT_EQ(RectFieldBehavior::EdgeFor(0.7501f), RectFieldBehavior::Edge::Top);

    ASSERT_TRUE(manager->Init(WalledStage(StageType::Rect, "Square Tile", 1), nullptr));
    // The edges lie at 10 / 2 + 1 = 6. A point must have one coordinate at 6 or -6 and the other
    // within that range; a corner meets both conditions.
    for (int draw = 0; draw < 200; ++draw) {
        const Vector2 p = manager->GetRandomPositionOnBorder();
        const bool onSide = std::abs(std::abs(p.x) - 6) < 1e-5f && std::abs(p.y) <= 6;
        const bool onEnd = std::abs(std::abs(p.y) - 6) < 1e-5f && std::abs(p.x) <= 6;
        EXPECT_TRUE(onSide || onEnd) << p.x << ", " << p.y;
    }

    // The corridor's fallback points: across the corridor, just past either end of the view.
    camera->gameObject().AddComponent<Core::CameraManager>();
    // Away from the origin, so that points placed around 0 instead of around the view would fail.
    // The expected heights are 30 + 5.25 and 30 - 5.25.
    MoveTo({0, 30});
    ASSERT_TRUE(manager->Init(WalledStage(StageType::VerticalEndless, "Wide Tile", 1), nullptr));
    // Both ends have to turn up among the draws; a choice stuck on one end would pass the distance
    // check alone.
    bool above = false, below = false;
    for (int draw = 0; draw < 100; ++draw) {
        const Vector2 p = manager->GetRandomPositionOnBorder();
        EXPECT_TRUE(manager->ValidatePosition(p, 0, false));
        EXPECT_FLOAT_EQ(std::abs(p.y - 30), halfHeight * 1.05f);
        above |= p.y > 30;
        below |= p.y < 30;
    }
    EXPECT_TRUE(above && below);
}

TEST_F(WalledFieldTest, IntersectionPointsStopAtTheWallsMovedInwards) {
    ASSERT_TRUE(manager->Init(WalledStage(StageType::VerticalEndless, "Wide Tile", 1), nullptr));
    struct Case {
        Vector2 start, end;
        Vector2 expected;
    };
    // The limits of 5 move in by 1, so the ray stops at x = 4 or -4. Where no crossing lies ahead
    // of the start, the result is the end point along the corridor and the start point in the last
    // two rows.
    const Case corridor[] = {
        {{0, 0}, {10, 0}, {4, 0}},  // through the right wall, 1 inside it
        {{0, 0}, {-2, 2}, {-4, 4}}, // the ray goes on past its end to the left wall
        {{0, 0}, {0, 9}, {0, 9}},   // along the corridor nothing stops it
        {{3, 3}, {3, 3}, {3, 3}},   // no direction
        {{6, 0}, {9, 0}, {6, 0}},   // the crossing lies behind the start
    };
    for (const Case& c : corridor)
        EXPECT_EQ(manager->GetIntersectionPoint(c.start, c.end, 1, false), c.expected);

    ASSERT_TRUE(manager->Init(WalledStage(StageType::Rect, "Square Tile", 0), nullptr));
    // Here all four limits move in to 4. The ray reaches x = 4 halfway to its end, where y is 1,
    // before it could reach y = 4.
    EXPECT_EQ(manager->GetIntersectionPoint({0, 0}, {8, 2}, 1, false), Vector2(4, 1));
    // With nothing moved in, the ray runs on past its end to y = -5, at 1.25 times its length,
    // which gives x = 1.25.
    EXPECT_EQ(manager->GetIntersectionPoint({0, 0}, {1, -4}, 0, false), Vector2(1.25f, -5));
}

TEST_F(WalledFieldTest, ArenasAreWidenedAndPlacedToFitTheWalls) {
    // Both radius members start equal; the test later reads the capitalised one to see whether the
    // arena was widened. The box below does the same with its width and height.
    auto ring = [](float radius) -> Core::CircleFenceBehavior& {
        auto& fence = GameObject::Create("Ring").AddComponent<Core::CircleFenceBehavior>();
        fence.radius = fence.Radius = radius;
        return fence;
    };
    auto box = [](float width, float height) -> Core::RectFenceBehavior& {
        auto& fence = GameObject::Create("Box").AddComponent<Core::RectFenceBehavior>();
        fence.width = fence.Width = width;
        fence.height = fence.Height = height;
        return fence;
    };
    struct Case {
        const char* what;
        StageType kind;
        const char* tile;
        float margin;
        Vector2 hero, offset;
        float radius;      // a ring of this radius, or 0 for the box below
        Vector2 boxSize;   // a box of this size
        Vector2 centre;    // where the arena goes up
        Vector2 sizeAfter; // the ring's radius (x) or the box's size afterwards
    };
    // Corridor arenas are centred across the corridor, whatever the hero's position there. A size
    // that exactly matches the walls is widened, 5 to 5.5 or 10 to 11, while a larger one stays.
    // In the rectangle nothing is widened: a ring of 3 at x = 4 would reach 7, so it moves to 2. A
    // ring of 6 at 0 overhangs both sides and stays; at 4 it overhangs only the right one and
    // moves to -1, where its right edge is at 5.
    const Case cases[] = {
        // An 8-wide canyon with margins of 1: half of it is 5.
        {"ring as wide as the canyon",
         StageType::VerticalEndless,
         "Wide Tile",
         1,
         {1, 10},
         {0, 1.5f},
         5,
         {},
         {0, 11.5f},
         {5.5f, 0}},
        {"ring wider than the canyon",
         StageType::VerticalEndless,
         "Wide Tile",
         1,
         {1, 10},
         {0, 1.5f},
         6,
         {},
         {0, 11.5f},
         {6, 0}},
        // A 12-wide canyon: the offset of 9 is not inside a ring of 8.
        {"ring out of reach",
         StageType::VerticalEndless,
         "Broad Tile",
         1,
         {0, 10},
         {0, 9},
         8,
         {},
         {0, 10},
         {8, 0}},
        {"box in the canyon",
         StageType::VerticalEndless,
         "Wide Tile",
         1,
         {2, 3},
         {4, 1},
         0,
         {10, 6},
         {0, 4},
         {11, 6}},
        {"wide box in the canyon",
         StageType::VerticalEndless,
         "Wide Tile",
         1,
         {2, 3},
         {4, 1},
         0,
         {12, 6},
         {0, 4},
         {12, 6}},
        // The bridge: the offset's y is a world height.
        {"ring on the bridge",
         StageType::HorizontalEndless,
         "Tall Tile",
         1,
         {7, 2},
         {3, 1},
         5,
         {},
         {7, 1},
         {5.5f, 0}},
        {"ring far off the bridge",
         StageType::HorizontalEndless,
         "Tall Tile",
         1,
         {7, 2},
         {3, 8},
         5,
         {},
         {7, 0},
         {5.5f, 0}},
        {"box on the bridge",
         StageType::HorizontalEndless,
         "Tall Tile",
         1,
         {7, 2},
         {3, 1},
         0,
         {6, 10},
         {7, 0},
         {6, 11}},
        // The 10 by 10 arena without margins: the field runs from -5 to 5.
        {"ring pushed in", StageType::Rect, "Square Tile", 0, {4, 0}, {0, 0}, 3, {}, {2, 0}, {3, 0}},
        {"ring too big, centred", StageType::Rect, "Square Tile", 0, {0, 0}, {0, 0}, 6, {}, {0, 0}, {6, 0}},
        {"ring too big, off centre",
         StageType::Rect,
         "Square Tile",
         0,
         {4, 0},
         {0, 0},
         6,
         {},
         {-1, 0},
         {6, 0}},
        {"box pushed down", StageType::Rect, "Square Tile", 0, {0, 3}, {0, 1}, 0, {4, 2}, {0, 4}, {4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(manager->Init(WalledStage(c.kind, c.tile, c.margin), nullptr));
        // Set after Init and before the fence is placed, since the expected centres build on it:
        // hero height 10 plus offset 1.5 gives 11.5 in the first row.
        player->transform().SetPosition({c.hero.x, c.hero.y, 0});
        if (c.radius > 0) {
            Core::CircleFenceBehavior& fence = ring(c.radius);
            // The call returns the centre and also changes the fence it is given, so the size can
            // only be compared afterwards.
            EXPECT_EQ(manager->Field()->GetBossSpawnPosition(fence, c.offset), c.centre);
            EXPECT_FLOAT_EQ(fence.Radius, c.sizeAfter.x);
        } else {
            Core::RectFenceBehavior& fence = box(c.boxSize.x, c.boxSize.y);
            EXPECT_EQ(manager->Field()->GetBossSpawnPosition(fence, c.offset), c.centre);
            EXPECT_FLOAT_EQ(fence.Width, c.sizeAfter.x);
            EXPECT_FLOAT_EQ(fence.Height, c.sizeAfter.y);
        }
        Step();
    }
}

TEST_F(WalledFieldTest, LooksThatCantBeLaidAreRefused) {
    struct Case {
        StageType kind;
        const char* change;
        const char* logged;
    };
    // A margin of -6 puts the high limit at 8 / 2 - 6 = -2 and the low one at 2, so the walls have
    // swapped sides.
    const Case cases[] = {
        {StageType::VerticalEndless, "left wall", "no wall template 'No Wall'"},
        {StageType::HorizontalEndless, "margins", "walls cross"},
        {StageType::Rect, "margins", "walls cross"},
        {StageType::VerticalEndless, "tile", "no tile template 'No Tile'"},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so an error logged by an earlier one cannot satisfy this
        // check.
        LogCapture log;
        StageData stage = WalledStage(c.kind, "Tall Tile", 1);
        Core::StageFieldData& look = stage.stageFieldData;
        // Wrapped in a string because comparing two plain character pointers would compare
        // addresses, not text.
        if (std::string(c.change) == "left wall")
            look.left = "No Wall";
        if (std::string(c.change) == "margins")
            look.topMargin = look.bottomMargin = look.leftMargin = look.rightMargin = -6;
        if (std::string(c.change) == "tile")
            look.chunks = {"No Tile"};
        EXPECT_FALSE(manager->Init(stage, nullptr)) << c.logged;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.logged;
        // A refused stage leaves the manager without a field, so callers must check Init's result
        // before using Field().
        EXPECT_EQ(manager->Field(), nullptr);
        Step();
    }
}

} // namespace
