#pragma once

#include "engine/Object.h"
#include "run/field/AbstractFieldBehavior.h"

#include <vector>

namespace Quellhorn::Core {

// The closed field: one tile at the origin framed by its side and corner pieces, built once and
// never changed. It owns the tile and the pieces (made directly, not pooled). The playable
// rectangle is the tile's bounds pushed out by the look's margins.
class RectFieldBehavior : public AbstractFieldBehavior {
public:
    using AbstractFieldBehavior::AbstractFieldBehavior;

    // The edges a border point can lie on.
    enum class Edge { Left, Right, Bottom, Top };
    // The edge a border point lies on for a uniform draw `v` in [0, 1].
    static Edge EdgeFor(float v) {
        if (v <= 0.25f)
            return Edge::Left;
        if (v <= 0.5f)
            return Edge::Right;
        return v <= 0.75f ? Edge::Bottom : Edge::Top;
    }

    // Makes the tile at the origin (with props) and each side and corner piece the look names;
    // false (logged) when a template does not exist.
    bool Init(const StageFieldData& stageFieldData, bool withProps) override;
    // Nothing: the rectangle never changes.
    void Update() override {}
    // Destroys the tile and every piece.
    void Clear() override;
    // True when `point` lies inside the rectangle, its edges included.
    bool ValidatePosition(Engine::Vector2 point) const override;
    // The hero's position plus `offset`, pushed inwards on each axis so that the arena lies
    // inside the rectangle, or centred on an axis where it can't fit; the fence keeps its size.
    Engine::Vector2 GetBossSpawnPosition(BossFenceBehavior& fence, Engine::Vector2 offset) override;
    // The props of the tile that stand inside `fence` dissolve.
    void RemovePropFromBossFence(const BossFenceBehavior& fence) override;
    // A point on one of the rectangle's edges: left and right a quarter of the time each, bottom
    // and top the rest.
    Engine::Vector2 GetRandomPositionOnBorder() override;
    // Where the ray from `start` through `end` leaves the rectangle shrunk by `offset`: `start`
    // when the two points coincide or the crossing lies behind `start`.
    Engine::Vector2 GetIntersectionPoint(Engine::Vector2 start, Engine::Vector2 end, float offset) override;
    bool IsPointOutsideRight(Engine::Vector2 point, float& distance) const override;
    bool IsPointOutsideLeft(Engine::Vector2 point, float& distance) const override;
    bool IsPointOutsideTop(Engine::Vector2 point, float& distance) const override;
    bool IsPointOutsideBottom(Engine::Vector2 point, float& distance) const override;

    // The field's limits, world units; all 0 before `Init`.
    float LeftLimit() const { return left; }
    float RightLimit() const { return right; }
    float BottomLimit() const { return bottom; }
    float TopLimit() const { return top; }
    // The one tile, or null before `Init`.
    StageChunkBehavior* Chunk() const { return chunk.Get(); }
    // The side and corner pieces, in creation order.
    const std::vector<Engine::Ref<Engine::GameObject>>& Borders() const { return borders; }

private:
    Engine::Ref<StageChunkBehavior> chunk;
    std::vector<Engine::Ref<Engine::GameObject>> borders;
    float left = 0, right = 0, bottom = 0, top = 0;
};

} // namespace Quellhorn::Core
