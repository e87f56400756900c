#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "run/field/IFieldBehavior.h"
#include "run/projectiles/IStageFieldEdges.h"

#include <memory>

namespace Quellhorn::Engine {
class GameObject;
class TimelinePlayer;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core {

struct StageData;

// The run scene's owner of the ground: it builds the field of the stage's kind when the run
// starts, keeps it up to date every frame and answers, for everybody who moves or places things,
// whether a point may be stood on and where the field's limits are. The field's pooled tiles and
// props live under a child object of the manager, so they end with the run scene. One manager
// lives per run scene; the latest made is the instance, and the field edges bouncing projectiles
// turn at.
class StageFieldManager : public Engine::Component, public IStageFieldEdges {
public:
    // The live manager of the run scene, or null.
    static StageFieldManager* Instance();

    // Builds the field of `stageData`'s kind from its look; called once by the run's start.
    // False (with a logged error) when the stage's kind has no field here or its look can't be
    // built: the run can't be played. `director` plays the stage's timeline.
    bool Init(const StageData& stageData, Engine::TimelinePlayer* director);
    // Sets who stands on the field (where the endless field restarts); held by reference.
    void SetPlayer(Engine::GameObject* player);

    // True when `position` (world units) may be stood on: the field's answer. `offset` (the
    // caller's body size, an inset from an arena's line) and `withFence` only matter while a boss
    // arena is up; the field's own test never uses them. False while no field is built.
    bool ValidatePosition(Engine::Vector2 position, float offset, bool withFence) const {
        static_cast<void>(offset);
        static_cast<void>(withFence);
        return field && field->ValidatePosition(position);
    }
    // A point on the field's border, the spawner's fallback; the origin while no field is built.
    Engine::Vector2 GetRandomPositionOnBorder();
    // Where the move from `start` to `end` meets the field's limit, `offset` units inside.
    Engine::Vector2 GetIntersectionPoint(Engine::Vector2 start, Engine::Vector2 end, float offset,
                                         bool withFence);
    // True when `point` lies beyond that limit of the field; `distance` is how far (0 otherwise).
    bool IsPointOutsideFieldRight(Engine::Vector2 point, float& distance) const override;
    bool IsPointOutsideFieldLeft(Engine::Vector2 point, float& distance) const override;
    bool IsPointOutsideFieldTop(Engine::Vector2 point, float& distance) const override;
    bool IsPointOutsideFieldBottom(Engine::Vector2 point, float& distance) const override;

    // The field in use, or null before `Init` or after a refused one; owned by the manager.
    IFieldBehavior* Field() const { return field.get(); }

    // Becomes the instance and the current field edges.
    void OnCreate() override;
    // Keeps the field up to date.
    void OnUpdate() override;
    // Gives up the instance role.
    void OnDestroy() override;

private:
    std::unique_ptr<IFieldBehavior> field;
    Engine::Ref<Engine::GameObject> fieldRoot;
    Engine::Ref<Engine::GameObject> player;
};

} // namespace Quellhorn::Core
