#pragma once

#include "enemies/bosses/BossType.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "run/field/IFieldBehavior.h"
#include "run/projectiles/IStageFieldEdges.h"

#include <map>
#include <memory>

namespace Quellhorn::Engine {
class GameObject;
class TimelinePlayer;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core {

class BossFenceBehavior;
struct StageData;
namespace Enemy {
struct BossfightDatabase;
}

// The run scene's owner of the ground: it builds the field of the stage's kind when the run
// starts, keeps it up to date every frame and answers, for everybody who moves or places things,
// whether a point may be stood on and where the field's limits are. The field's pooled tiles and
// props live under a child object of the manager, so they end with the run scene. One manager
// lives per run scene; the latest made is the instance, and the field edges bouncing projectiles
// turn at. It also builds, once per boss type of the stage's timeline, that boss's arena fence
// (kept down between fights) and raises it for the fights: while a fence is up, the standing
// test asks it too.
class StageFieldManager : public Engine::Component, public IStageFieldEdges {
public:
    // Design-time: the boss catalogue, which names each boss's fence; may stay empty (no fences).
    std::shared_ptr<const Enemy::BossfightDatabase> bossfightDatabase;

    // The live manager of the run scene, or null.
    static StageFieldManager* Instance();

    // Builds the field of `stageData`'s kind from its look; called once by the run's start.
    // False (with a logged error) when the stage's kind has no field here or its look can't be
    // built: the run can't be played. `director` plays the stage's timeline.
    bool Init(const StageData& stageData, Engine::TimelinePlayer* director);
    // Sets who stands on the field (where the endless field restarts); held by reference.
    void SetPlayer(Engine::GameObject* player);

    // True when `position` (world units) may be stood on: the field's answer, and with
    // `withFence` while a boss arena is up, also inside the arena kept `offset` (the caller's body
    // size per axis) off its line. The offset never affects the field's own test. False while no
    // field is built.
    bool ValidatePosition(Engine::Vector2 position, Engine::Vector2 offset, bool withFence) const {
        if (!field || !field->ValidatePosition(position))
            return false;
        return !withFence || !activeFence || FenceContains(position, offset);
    }
    // The same with one inset for both axes.
    bool ValidatePosition(Engine::Vector2 position, float offset, bool withFence) const {
        return ValidatePosition(position, Engine::Vector2{offset, offset}, withFence);
    }

    // Raises the fence of `bossType` around the centre the field picks from the hero's position
    // and `offset`, moved toward the hero when the hero would stand outside it; returns that
    // centre. Without a fence for the type (logged), nothing is raised and the hero's position
    // comes back.
    Engine::Vector2 SpawnFence(Enemy::BossType bossType, Engine::Vector2 offset);
    // Takes the raised fence down; nothing while none is up.
    void RemoveFence();
    // Dissolves the props standing inside the raised fence.
    void RemovePropFromFence();
    // The fence up now, or null between fights.
    BossFenceBehavior* Fence() const { return activeFence; }
    // The fence built for `bossType`, or null when the timeline has no fight against it.
    BossFenceBehavior* FenceOf(Enemy::BossType bossType) const;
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
    bool FenceContains(Engine::Vector2 position, Engine::Vector2 offset) const;
    void BuildFences(Engine::TimelinePlayer* director);
    Engine::Vector2 KeepPlayerInside(BossFenceBehavior& fence, Engine::Vector2 center) const;

    std::unique_ptr<IFieldBehavior> field;
    std::map<Enemy::BossType, Engine::Ref<BossFenceBehavior>> fences;
    // The raised fence; it lives in this scene as long as the manager does.
    BossFenceBehavior* activeFence = nullptr;
    Engine::Ref<Engine::GameObject> fieldRoot;
    Engine::Ref<Engine::GameObject> player;
};

} // namespace Quellhorn::Core
