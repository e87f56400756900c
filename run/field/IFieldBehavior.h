#pragma once

#include "engine/Math.h"

namespace Quellhorn::Core {

class BossFenceBehavior;
struct StageFieldData;

// The ground of a run as the rest of the game sees it: built once from a stage look, kept up to
// date every frame, and asked whether a point may be stood on and where its limits are. Each
// stage kind has its own field behind this interface; the stage field manager owns the one in use.
class IFieldBehavior {
public:
    virtual ~IFieldBehavior() = default;

    // Builds the field from `stageFieldData`, strewing props when `spawnProp` is set; false (with a
    // logged error) when the look can't be built, and the field then stays empty.
    virtual bool Init(const StageFieldData& stageFieldData, bool spawnProp) = 0;
    // Keeps the field up to date; called every frame by the manager.
    virtual void Update() = 0;
    // Destroys every pooled object of the field.
    virtual void Clear() = 0;
    // True when `point` (world units) may be stood on.
    virtual bool ValidatePosition(Engine::Vector2 point) const = 0;
    // The centre of a boss arena for a fight that starts now, `offset` (world units) from the
    // hero as the boss clip asks; a field may resize `fence` first to fit its own shape.
    virtual Engine::Vector2 GetBossSpawnPosition(BossFenceBehavior& fence, Engine::Vector2 offset) = 0;
    // A point on the field's border, the spawner's fallback.
    virtual Engine::Vector2 GetRandomPositionOnBorder() = 0;
    // Where the move from `start` to `end` meets the field's limit, kept `offset` units inside.
    virtual Engine::Vector2 GetIntersectionPoint(Engine::Vector2 start, Engine::Vector2 end,
                                                 float offset) = 0;
    // True when `point` lies beyond that limit of the field; `distance` is how far (0 otherwise).
    virtual bool IsPointOutsideRight(Engine::Vector2 point, float& distance) const = 0;
    virtual bool IsPointOutsideLeft(Engine::Vector2 point, float& distance) const = 0;
    virtual bool IsPointOutsideTop(Engine::Vector2 point, float& distance) const = 0;
    virtual bool IsPointOutsideBottom(Engine::Vector2 point, float& distance) const = 0;
    // Dissolves the props standing inside `fence`, which is up.
    virtual void RemovePropFromBossFence(const BossFenceBehavior& fence) = 0;
};

} // namespace Quellhorn::Core
