/*
 * Keeps a line of tiles under the camera along one axis and tells where the corridor's walls are.
 * The front of `chunks` is the top or right end, the back the bottom or left end; an Update drops
 * at most one unseen tile per end, then adds at most one per end. Init lays the first tile at the
 * origin, and the others follow from it. RefreshLimits caches the wall positions from the front
 * tile for the point and ray queries, so it must run whenever that tile changes.
 */
#include "run/field/CorridorFieldBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "run/camera/CameraManager.h"
#include "run/field/BossFenceBehavior.h"

#include <cmath>

namespace Quellhorn::Core {

namespace {

// Copies of each tile template and of each wall piece made up front.
constexpr int TILE_POOL_SIZE = 3;
constexpr int WALL_POOL_SIZE = 4;
// How far past the view's end the spawner's fallback points lie, as a share of the half view.
constexpr float BORDER_VIEW_SHARE = 1.05f;

// A pool of wall pieces named `name` from `templateName`, or null when the look names none.
std::unique_ptr<Pool::PoolComponent<Engine::SpriteRenderer>>
MakeWallPool(const std::string& templateName, const char* name, Engine::Transform* parent) {
    // A null pool stands for a side without a wall; AddBordersToChunk skips it.
    if (templateName.empty())
        return nullptr;
    return std::make_unique<Pool::PoolComponent<Engine::SpriteRenderer>>(
        name, Engine::Template::Named(templateName), WALL_POOL_SIZE, parent);
}

// Stops at the first missing name. Init calls this before making tile or wall pools, so a look
// with a missing template creates none of them.
bool TemplatesExist(const std::vector<std::string>& names, const char* what) {
    for (const std::string& name : names) {
        if (!Engine::Template::Exists(name)) {
            Engine::Log::Error("The corridor can't be laid: there is no {} template '{}'", what, name);
            return false;
        }
    }
    return true;
}

} // namespace

CorridorFieldBehavior::CorridorFieldBehavior(Engine::GameObject& fieldRoot, CorridorAxis corridorAxis)
    : AbstractFieldBehavior(fieldRoot), axis(corridorAxis) {}

CorridorFieldBehavior::~CorridorFieldBehavior() {
    // The callback set in Init captures `this`, so it must not outlive the field.
    Easing::EasingExtensions::StopIfExists(startWaiting);
}

bool CorridorFieldBehavior::Init(const StageFieldData& stageFieldData, bool withProps) {
    // The base stores the look in `data`, which everything below reads.
    if (!AbstractFieldBehavior::Init(stageFieldData, withProps))
        return false;
    const bool vertical = axis == CorridorAxis::Vertical;
    // Low is the left or bottom wall, high the right or top one; limits and pools use the same
    // naming.
    const std::string& lowWall = vertical ? data.left : data.bottom;
    const std::string& highWall = vertical ? data.right : data.top;
    const std::vector<std::string> tiles = data.GetChunks();
    std::vector<std::string> walls;
    for (const std::string* wall : {&lowWall, &highWall})
        if (!wall->empty())
            walls.push_back(*wall);
    if (!TemplatesExist(tiles, "tile") || !TemplatesExist(walls, "wall"))
        return false;

    for (const std::string& name : tiles)
        backgroundPools.push_back(MakeTilePool(Engine::Template::Named(name), TILE_POOL_SIZE));
    lowPool = MakeWallPool(lowWall, vertical ? "Field Left Border" : "Field Bottom Border", RootTransform());
    highPool = MakeWallPool(highWall, vertical ? "Field Right Border" : "Field Top Border", RootTransform());
    // The starting tile gets walls but no props, as SpawnProp is called only for tiles added
    // later.
    if (StageChunkBehavior* first = TakeTile(Engine::Vector2::Zero())) {
        AddBordersToChunk(*first);
        chunks.emplace_back(first);
    }
    // Must come before the crossing test below, which reads the limits it computes.
    RefreshLimits();
    if (chunks.empty())
        return false;
    // Negative margins move the walls inwards. A tile spanning -5 to 5 with both margins at -6
    // gives a low limit of 1 and a high one of -1.
    if (LowLimit() > HighLimit()) {
        Engine::Log::Error("The corridor can't be laid: its margins make its walls cross ({} above {})",
                           LowLimit(), HighLimit());
        return false;
    }
    // Despite its name, true means ready: Update does nothing until the callback sets the flag on
    // the next frame.
    wait = false;
    startWaiting = Easing::EasingManager::DoNextFrame([this] { wait = true; });
    return true;
}

void CorridorFieldBehavior::Update() {
    FieldView view;
    if (!wait || chunks.empty() || !ReadView(view))
        return;
    // Removal comes first, so the tiles added next are judged against the ends that remain.
    RemoveInvisibleChunks(view);
    CheckForNewChunks(view);
}

// With the line empty, Update returns early and both limits read 0; with the tile pools gone,
// TakeTile returns null.
void CorridorFieldBehavior::Clear() {
    for (const std::unique_ptr<TilePool>& pool : backgroundPools)
        pool->Destroy();
    backgroundPools.clear();
    chunks.clear();
    RefreshLimits();
}

StageChunkBehavior* CorridorFieldBehavior::TakeTile(Engine::Vector2 position) {
    if (backgroundPools.empty())
        return nullptr;
    // The upper bound is exclusive, so the index stays within the list. A template that GetChunks
    // returns twice has two pools and twice the odds.
    const int index = Engine::Random::Range(0, static_cast<int>(backgroundPools.size()));
    StageChunkBehavior* tile = backgroundPools[static_cast<size_t>(index)]->GetEntity();
    if (!tile)
        return nullptr;
    Engine::Transform& place = tile->transform();
    // A reused tile may still carry its earlier placement, so position, rotation and scale are all
    // set again.
    place.SetPosition({position.x, position.y, 0});
    place.SetRotation(Engine::Quaternion::Identity());
    place.SetLocalScale({1, 1, 1});
    return tile;
}

// Reads the tile's transform, so the tile must already be in its final place. A vertical tile 10
// wide at (0, 20) gets its left piece at (-10, 20) and its right one at (10, 20).
void CorridorFieldBehavior::AddBordersToChunk(StageChunkBehavior& tile) {
    const Engine::Vector3 at = tile.transform().position();
    const Engine::Vector2 size = tile.Size();
    // Vertical: left then right, a tile's width away; horizontal: top then bottom, a tile's height.
    const bool vertical = axis == CorridorAxis::Vertical;
    const Engine::Vector3 step = vertical ? Engine::Vector3{size.x, 0, 0} : Engine::Vector3{0, size.y, 0};
    struct Piece {
        WallPool* pool;
        Engine::Vector3 position;
    };
    const Piece pieces[] = {{vertical ? lowPool.get() : highPool.get(), vertical ? at - step : at + step},
                            {vertical ? highPool.get() : lowPool.get(), vertical ? at + step : at - step}};
    for (const Piece& piece : pieces) {
        // A side may have no pool, and the other side still gets its piece.
        if (!piece.pool)
            continue;
        if (Engine::SpriteRenderer* wall = piece.pool->GetEntity()) {
            wall->transform().SetPosition(piece.position);
            tile.AddBorder(wall->gameObject());
        }
    }
}

// The step towards the front of the line; callers subtract it to go towards the back. The axis
// across the corridor stays 0, so all tiles keep the first one's line.
Engine::Vector2 CorridorFieldBehavior::Forward(Engine::Vector2 size) const {
    return axis == CorridorAxis::Vertical ? Engine::Vector2{0, size.y} : Engine::Vector2{size.x, 0};
}

bool CorridorFieldBehavior::HasEmptyFront(const StageChunkBehavior& tile, const FieldView& view) const {
    return axis == CorridorAxis::Vertical ? tile.HasEmptyTop(view) : tile.HasEmptyRight(view);
}

bool CorridorFieldBehavior::HasEmptyBack(const StageChunkBehavior& tile, const FieldView& view) const {
    return axis == CorridorAxis::Vertical ? tile.HasEmptyBottom(view) : tile.HasEmptyLeft(view);
}

void CorridorFieldBehavior::RemoveInvisibleChunks(const FieldView& view) {
    // The line never empties: its first tile holds the limits every test reads.
    if (chunks.size() > 1 && !chunks.front()->IsVisible(view)) {
        // Clear goes before pop_front, which only drops this list's reference to the tile.
        chunks.front()->Clear();
        chunks.pop_front();
        RefreshLimits();
    }
    // The size is tested afresh: with two tiles that are both out of view, the front one goes and
    // this one stays. The limits don't depend on the back tile, so they need no refresh.
    if (chunks.size() > 1 && !chunks.back()->IsVisible(view)) {
        chunks.back()->Clear();
        chunks.pop_back();
    }
}

void CorridorFieldBehavior::CheckForNewChunks(const FieldView& view) {
    TryAddFrontRow(view);
    TryAddBackRow(view);
}

// The new tile is first taken at the old end's position and then moved, because the step depends
// on its own size, unknown until a template is drawn.
void CorridorFieldBehavior::TryAddFrontRow(const FieldView& view) {
    StageChunkBehavior& first = *chunks.front();
    if (!HasEmptyFront(first, view))
        return;
    const Engine::Vector3 from = first.transform().position();
    StageChunkBehavior* tile = TakeTile({from.x, from.y});
    if (!tile)
        return;
    // A front tile at y 20 and a new one 10 high put the new centre at y 30. Since only the new
    // tile's size counts, edges meet when the look's tiles share one length.
    const Engine::Vector2 step = Forward(tile->Size());
    tile->transform().SetPosition({from.x + step.x, from.y + step.y, 0});
    // Walls are placed from the tile's position, so this has to follow the move above.
    AddBordersToChunk(*tile);
    SpawnProp(*tile);
    chunks.emplace_front(tile);
    // The front tile is the reference for the limits, and it has just changed.
    RefreshLimits();
}

// Mirrors TryAddFrontRow with the step subtracted. The front tile stays the same, so the limits
// are not refreshed.
void CorridorFieldBehavior::TryAddBackRow(const FieldView& view) {
    StageChunkBehavior& last = *chunks.back();
    if (!HasEmptyBack(last, view))
        return;
    const Engine::Vector3 from = last.transform().position();
    StageChunkBehavior* tile = TakeTile({from.x, from.y});
    if (!tile)
        return;
    const Engine::Vector2 step = Forward(tile->Size());
    tile->transform().SetPosition({from.x - step.x, from.y - step.y, 0});
    AddBordersToChunk(*tile);
    SpawnProp(*tile);
    chunks.emplace_back(tile);
}

// Zero while no tile is laid, which leaves GetBossSpawnPosition with the margins alone as its
// span.
Engine::Vector2 CorridorFieldBehavior::ReferenceSize() const {
    return chunks.empty() ? Engine::Vector2::Zero() : chunks.front()->Size();
}

void CorridorFieldBehavior::RefreshLimits() {
    if (chunks.empty()) {
        lowLimit = highLimit = 0;
        return;
    }
    const StageChunkBehavior& reference = *chunks.front();
    const bool vertical = axis == CorridorAxis::Vertical;
    // Positive margins widen the walkable band beyond the tile: edges at -5 and 5 with margins of
    // 1 give limits of -6 and 6.
    lowLimit =
        vertical ? reference.LeftBound() - data.leftMargin : reference.BottomBound() - data.bottomMargin;
    highLimit = vertical ? reference.RightBound() + data.rightMargin : reference.TopBound() + data.topMargin;
}

// Only the coordinate across the corridor counts, as the line has no end along its axis. Points
// exactly on a limit are valid.
bool CorridorFieldBehavior::ValidatePosition(Engine::Vector2 point) const {
    const float across = axis == CorridorAxis::Vertical ? point.x : point.y;
    return LowLimit() <= across && across <= HighLimit();
}

// Besides choosing the centre, this may enlarge the fence to span the corridor, so it has to run
// before SpawnFence, which lays links by the size in use.
Engine::Vector2 CorridorFieldBehavior::GetBossSpawnPosition(BossFenceBehavior& fence,
                                                            Engine::Vector2 offset) {
    const Engine::Vector2 p = PlayerPosition();
    const Engine::Vector2 size = ReferenceSize();
    const bool vertical = axis == CorridorAxis::Vertical;
    const float span =
        vertical ? size.x + data.leftMargin + data.rightMargin : size.y + data.bottomMargin + data.topMargin;
    constexpr float WIDENING = 1.1f;
    if (auto* ring = dynamic_cast<CircleFenceBehavior*>(&fence)) {
        // A ring too small to reach both walls is widened: with a span of 12, a radius of 5 is not
        // above 6 and becomes 6.6.
        if (ring->Radius <= span * 0.5f)
            ring->SetRadiusOverride(span * 0.5f * WIDENING);
        // The root is the player's distance to the wished centre (0, p.y + offset.y). If the ring
        // there would not enclose the player, it is centred at the player's own height instead.
        if (vertical)
            return std::sqrt(p.x * p.x + offset.y * offset.y) < ring->Radius
                       ? Engine::Vector2{0, p.y + offset.y}
                       : Engine::Vector2{0, p.y};
        // Across the bridge the clip's offset is a world height, not one from the hero.
        return std::abs(offset.y - p.y) < ring->Radius ? Engine::Vector2{p.x, offset.y}
                                                       : Engine::Vector2{p.x, 0};
    }
    if (auto* box = dynamic_cast<RectFenceBehavior*>(&fence)) {
        if (vertical) {
            // Only the side across the corridor grows, and Height is passed through unchanged: a
            // span of 12 turns a width of 10 into 13.2.
            if (span >= box->Width)
                box->SetSizeOverride(span * WIDENING, box->Height);
            return {0, p.y + offset.y};
        }
        if (span >= box->Height)
            box->SetSizeOverride(box->Width, span * WIDENING);
        return {p.x, 0};
    }
    // A fence of neither shape keeps its size and takes the plain offset from the player.
    return p + offset;
}

void CorridorFieldBehavior::RemovePropFromBossFence(const BossFenceBehavior& fence) {
    for (const Engine::Ref<StageChunkBehavior>& tile : chunks)
        if (StageChunkBehavior* chunk = tile.Get())
            chunk->RemovePropFromBossFence(fence);
}

Engine::Vector2 CorridorFieldBehavior::GetRandomPositionOnBorder() {
    if (chunks.empty())
        return PlayerPosition();
    const Engine::Vector3 reference = chunks.front()->transform().position();
    const Engine::Vector2 size = chunks.front()->Size();
    const Engine::Vector2 standing = PlayerPosition();
    // The draw across the corridor comes first, then the end of the view.
    if (axis == CorridorAxis::Vertical) {
        // The draw covers the tile's width plus both margins, the same band that the limits
        // describe.
        const float x = reference.x + Engine::Random::Range(-size.x * 0.5f - data.leftMargin,
                                                            size.x * 0.5f + data.rightMargin);
        // Yields 0 or 1, which 2 * side - 1 turns into -1 or 1: below or above the player. With a
        // half height of 10 the point lies 10.5 away.
        const int side = Engine::Random::Range(0, 2);
        return {x, standing.y +
                       CameraManager::HalfHeight() * BORDER_VIEW_SHARE * static_cast<float>(2 * side - 1)};
    }
    const float y = reference.y +
                    Engine::Random::Range(-size.y * 0.5f - data.bottomMargin, size.y * 0.5f + data.topMargin);
    const int side = Engine::Random::Range(0, 2);
    return {standing.x + CameraManager::HalfWidth() * BORDER_VIEW_SHARE * static_cast<float>(2 * side - 1),
            y};
}

Engine::Vector2 CorridorFieldBehavior::GetIntersectionPoint(Engine::Vector2 start, Engine::Vector2 end,
                                                            float offset) {
    const bool vertical = axis == CorridorAxis::Vertical;
    const float from = vertical ? start.x : start.y;
    const float to = vertical ? end.x : end.y;
    if (start == end)
        return start;
    // A ray that runs along the corridor meets neither wall, and dividing by to - from would be a
    // division by zero.
    if (from == to)
        return end;
    // The wall the ray heads for, moved inwards by the offset.
    const float wall = to > from ? HighLimit() - offset : LowLimit() + offset;
    // In a vertical corridor with limits -6 and 6 and an offset of 1, the ray from (0, 0) through
    // (2, 4) heads for 5, so t = 2.5 and the result is (5, 10). A negative t means the start is
    // already past that inset wall.
    const float t = (wall - from) / (to - from);
    if (t < 0)
        return start;
    return start + (end - start) * t;
}

// The distance is zeroed first, so it reads 0 whenever the answer is false. A horizontal corridor
// has no right wall and always answers false.
bool CorridorFieldBehavior::IsPointOutsideRight(Engine::Vector2 point, float& distance) const {
    distance = 0;
    if (axis != CorridorAxis::Vertical || point.x <= HighLimit())
        return false;
    distance = point.x - HighLimit();
    return true;
}

// A point exactly on the low limit counts as inside, in step with ValidatePosition. With a limit
// of -6, x = -8 gives a distance of 2.
bool CorridorFieldBehavior::IsPointOutsideLeft(Engine::Vector2 point, float& distance) const {
    distance = 0;
    if (axis != CorridorAxis::Vertical || point.x >= LowLimit())
        return false;
    distance = LowLimit() - point.x;
    return true;
}

// The top wall exists only in a horizontal corridor, where the high limit is a y value.
bool CorridorFieldBehavior::IsPointOutsideTop(Engine::Vector2 point, float& distance) const {
    distance = 0;
    if (axis != CorridorAxis::Horizontal || point.y <= HighLimit())
        return false;
    distance = point.y - HighLimit();
    return true;
}

// Distances are positive on this side too, as the subtraction is turned round: a low limit of -6
// and y = -7 give 1.
bool CorridorFieldBehavior::IsPointOutsideBottom(Engine::Vector2 point, float& distance) const {
    distance = 0;
    if (axis != CorridorAxis::Horizontal || point.y >= LowLimit())
        return false;
    distance = LowLimit() - point.y;
    return true;
}

} // namespace Quellhorn::Core
