#pragma once

#include "core/easing/IEasingCoroutine.h"
#include "core/pool/PoolComponent.h"
#include "run/field/AbstractFieldBehavior.h"
#include "run/field/StageChunkBehavior.h"

#include <deque>
#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class SpriteRenderer;
}

namespace Quellhorn::Core {

// Which way a corridor runs without end: along y between a left and a right wall, or along x
// between a bottom and a top wall.
enum class CorridorAxis { Vertical, Horizontal };

// A corridor field: one line of tiles running without end along its axis between two walls. It
// owns the line (index 0 at the top of a vertical corridor, at the right end of a horizontal one),
// one tile pool per tile template and one pool of wall pieces per side. Each frame it drops the end
// tiles that lie well outside the view and adds at most one tile at each end the view reaches past,
// so the line never empties. Every wall piece belongs to a tile and goes back with it. The limits
// across the corridor are the first tile's bounds pushed out by the look's margins; along the axis
// every point may be stood on.
class CorridorFieldBehavior : public AbstractFieldBehavior {
public:
    CorridorFieldBehavior(Engine::GameObject& fieldRoot, CorridorAxis corridorAxis);
    ~CorridorFieldBehavior() override;

    // Builds the pools and the first tile at the origin with its walls (no props); the line is kept
    // up to date from the next frame on. False (logged) when a tile, wall or prop template does not
    // exist.
    bool Init(const StageFieldData& stageFieldData, bool withProps) override;
    // Removes the end tiles gone out of view, then adds the ones the view needs.
    void Update() override;
    // Destroys every pooled tile and empties the tile pools and the line; wall and prop pools stay.
    void Clear() override;
    // True when `point` lies between the two limits across the corridor, both included.
    bool ValidatePosition(Engine::Vector2 point) const override;
    // The arena's centre on the corridor's centre line near the hero, `offset` along the corridor
    // when the arena reaches that far; a ring or a rectangle no wider than the corridor is widened
    // to 1.1 times it first, so that the walls close the arena.
    Engine::Vector2 GetBossSpawnPosition(BossFenceBehavior& fence, Engine::Vector2 offset) override;
    // The props of every tile that stand inside `fence` dissolve.
    void RemovePropFromBossFence(const BossFenceBehavior& fence) override;
    // A point across the corridor at random, just past the top or bottom (left or right) of the view.
    Engine::Vector2 GetRandomPositionOnBorder() override;
    // Where the ray from `start` through `end` crosses a wall moved `offset` inwards: `start` when
    // the two points coincide or the crossing lies behind `start`, `end` when the ray runs along
    // the walls.
    Engine::Vector2 GetIntersectionPoint(Engine::Vector2 start, Engine::Vector2 end, float offset) override;
    bool IsPointOutsideRight(Engine::Vector2 point, float& distance) const override;
    bool IsPointOutsideLeft(Engine::Vector2 point, float& distance) const override;
    bool IsPointOutsideTop(Engine::Vector2 point, float& distance) const override;
    bool IsPointOutsideBottom(Engine::Vector2 point, float& distance) const override;

    // The line of tiles; read-only for the run's views and tests.
    const std::deque<Engine::Ref<StageChunkBehavior>>& Chunks() const { return chunks; }
    // True once the line is being kept up to date (from the frame after set-up).
    bool Waiting() const { return wait; }
    // The lower and upper limits across the corridor (x for a vertical corridor, y for a
    // horizontal one), world units; 0 and 0 while the line is empty.
    float LowLimit() const { return lowLimit; }
    float HighLimit() const { return highLimit; }

protected:
    // The corridor's axis, for the subclasses' fence rules.
    CorridorAxis Axis() const { return axis; }
    // The first tile's width and height, or zero while the line is empty.
    Engine::Vector2 ReferenceSize() const;

private:
    using TilePool = Pool::PoolComponent<StageChunkBehavior>;
    using WallPool = Pool::PoolComponent<Engine::SpriteRenderer>;

    // Reads the limits off the line's first tile; after every change of that tile, because the
    // standing test is asked for every step and placement.
    void RefreshLimits();
    // A tile from a random pool at (x, y, 0), no rotation, unit scale, or null.
    StageChunkBehavior* TakeTile(Engine::Vector2 position);
    // Lays the wall pieces of `tile`: one a tile's size to each side across the axis.
    void AddBordersToChunk(StageChunkBehavior& tile);
    // The step from one tile to the next along the axis, towards index 0, for a tile of `size`.
    Engine::Vector2 Forward(Engine::Vector2 size) const;
    bool HasEmptyFront(const StageChunkBehavior& tile, const FieldView& view) const;
    bool HasEmptyBack(const StageChunkBehavior& tile, const FieldView& view) const;

    void RemoveInvisibleChunks(const FieldView& view);
    void CheckForNewChunks(const FieldView& view);
    // Adds one tile before index 0 (above, or to the right) when the view reaches past it.
    void TryAddFrontRow(const FieldView& view);
    // Adds one tile after the last (below, or to the left) when the view reaches past it.
    void TryAddBackRow(const FieldView& view);

    CorridorAxis axis;
    std::vector<std::unique_ptr<TilePool>> backgroundPools;
    // The wall pieces of the low side (left or bottom) and the high side (right or top); each only
    // when the look names its template.
    std::unique_ptr<WallPool> lowPool;
    std::unique_ptr<WallPool> highPool;
    std::deque<Engine::Ref<StageChunkBehavior>> chunks;
    float lowLimit = 0;
    float highLimit = 0;
    bool wait = false;
    std::shared_ptr<Easing::IEasingCoroutine> startWaiting;
};

// The corridor that runs without end upwards and downwards between a left and a right wall.
class VerticalFieldBehavior : public CorridorFieldBehavior {
public:
    explicit VerticalFieldBehavior(Engine::GameObject& fieldRoot)
        : CorridorFieldBehavior(fieldRoot, CorridorAxis::Vertical) {}
};

// The corridor that runs without end to the left and right between a bottom and a top wall.
class HorizontalFieldBehavior : public CorridorFieldBehavior {
public:
    explicit HorizontalFieldBehavior(Engine::GameObject& fieldRoot)
        : CorridorFieldBehavior(fieldRoot, CorridorAxis::Horizontal) {}
};

} // namespace Quellhorn::Core
