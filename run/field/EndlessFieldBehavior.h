#pragma once

#include "core/easing/IEasingCoroutine.h"
#include "core/pool/PoolComponent.h"
#include "run/field/AbstractFieldBehavior.h"
#include "run/field/StageChunkBehavior.h"

#include <deque>
#include <memory>
#include <vector>

namespace Quellhorn::Core {

// The unbounded field: a grid of tiles laid around the camera's view and nothing else. It owns
// the grid (rows from the top, each row from the left) and one tile pool per tile template. Each
// frame it drops the outer rows and columns that lie well outside the view and adds at most one
// row or column per side where the view reaches past the laid area, so only the grid's edges are
// looked at. When the grid empties (a far jump), it restarts with one tile under the player. It
// has no walls: every point may be stood on.
class EndlessFieldBehavior : public AbstractFieldBehavior {
public:
    using AbstractFieldBehavior::AbstractFieldBehavior;
    ~EndlessFieldBehavior() override;

    // Builds the pools and the first tile at the origin (no props); the grid is kept up to date
    // from the next frame on. False (logged) when a tile or prop template does not exist.
    bool Init(const StageFieldData& stageFieldData, bool withProps) override;
    // Removes the tiles gone out of view, then adds the ones the view needs.
    void Update() override;
    // Destroys every pooled tile and empties the pools and the grid.
    void Clear() override;
    // Always true: the field has no walls.
    bool ValidatePosition(Engine::Vector2) const override { return true; }
    // The hero's position plus `offset`; the fence keeps its size.
    Engine::Vector2 GetBossSpawnPosition(BossFenceBehavior& fence, Engine::Vector2 offset) override;
    // The props of every tile that stand inside `fence` dissolve.
    void RemovePropFromBossFence(const BossFenceBehavior& fence) override;
    // The origin.
    Engine::Vector2 GetRandomPositionOnBorder() override { return Engine::Vector2::Zero(); }
    // `end`: nothing stops a move.
    Engine::Vector2 GetIntersectionPoint(Engine::Vector2, Engine::Vector2 end, float) override { return end; }
    // Always false with distance 0.
    bool IsPointOutsideRight(Engine::Vector2, float& distance) const override { return Outside(distance); }
    bool IsPointOutsideLeft(Engine::Vector2, float& distance) const override { return Outside(distance); }
    bool IsPointOutsideTop(Engine::Vector2, float& distance) const override { return Outside(distance); }
    bool IsPointOutsideBottom(Engine::Vector2, float& distance) const override { return Outside(distance); }

    // The grid: rows from the top, each from the left. Read-only for the run's views and tests.
    const std::deque<std::vector<Engine::Ref<StageChunkBehavior>>>& Chunks() const { return chunks; }
    // True once the grid is being kept up to date (from the frame after set-up).
    bool Waiting() const { return wait; }

private:
    using Row = std::vector<Engine::Ref<StageChunkBehavior>>;

    static bool Outside(float& distance) {
        distance = 0;
        return false;
    }
    static StageChunkBehavior& At(const Row& row, size_t index) { return *row[index].Get(); }

    // A tile from a random pool at (x, y, 0), or null when the pool can't make one.
    StageChunkBehavior* TakeTile(Engine::Vector2 position);
    void StartGrid(Engine::Vector2 position);
    Row TakeRow();
    void DropRow(Row& row);

    void RemoveInvisibleChunks(const FieldView& view);
    void CheckTopRow(const FieldView& view);
    void CheckLeftColumn(const FieldView& view);
    void CheckRightColumn(const FieldView& view);
    void CheckBottomRow(const FieldView& view);
    void CheckForEmptyField();
    void CheckForNewChunks(const FieldView& view);
    void TryAddTopRow(const FieldView& view);
    void TryAddBottomRow(const FieldView& view);
    void TryAddLeftColumn(const FieldView& view);
    void TryAddRightColumn(const FieldView& view);

    std::vector<std::unique_ptr<Pool::PoolComponent<StageChunkBehavior>>> pools;
    std::deque<Row> chunks;
    // Emptied rows kept for reuse, so the grid's upkeep stops allocating once warm.
    std::vector<Row> spareRows;
    bool wait = false;
    std::shared_ptr<Easing::IEasingCoroutine> startWaiting;
};

} // namespace Quellhorn::Core
