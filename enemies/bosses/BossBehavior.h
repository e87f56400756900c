#pragma once

#include "enemies/bosses/BossType.h"
#include "enemies/spawner/EnemyListener.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/timeline/TimelineClipBehaviour.h"

#include <memory>

namespace Quellhorn::Engine {
class TimelinePlayer;
}

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Enemy {

class EnemyBehavior;
class WarningCircleBehavior;

// The live side of a boss clip: one boss fight. When play first reaches the clip it shows the
// warning banner while the waves go on; the fight then holds the timeline, clears the ordinary
// enemies (next frame, without drops), raises the boss's fence, shows the health bar and marks
// the landing place with a warning circle; the boss lands when the circle ends. The boss's death
// (after the spawner has dropped its rewards) takes the bar and the fence down and lets the
// timeline play on. A clip fights once per pass of the timeline: playing on after its fight never
// starts it again, but a timeline played again from an earlier point (the endless mode's next
// loop) fights it again. A clip whose boss can't fight yet (no boss object or no fence) is logged
// and skipped. The behaviour owns its delayed steps and lets go of everything if the timeline's
// graph goes away mid-fight.
class BossBehavior : public Engine::TimelineClipBehaviour, public EnemyListener {
public:
    // Where the fight is.
    enum class State { NotStarted, Warning, Fight, BossAlive, Done };

    // Game seconds after the fight start before the health bar shows.
    static constexpr float HEALTHBAR_DELAY = 0.3f;
    // World units across of the landing circle.
    static constexpr float LANDING_CIRCLE_SIZE = 2;

    // Copied from the clip when the graph is built.
    Enemy::BossType BossType = Enemy::BossType::Mask;
    bool ShouldSpawnChest = false;
    // Game seconds of warning, of the circle's growth and of its stay.
    float WarningDuration = 2;
    float BossRedCircleSpawnDuration = 1;
    float BossRedCircleStayDuration = 2;
    // Handed to the field, which picks the arena's centre from the hero's position and this.
    Engine::Vector2 BossSpawnOffset{0, 1.5f};
    // Set when the clip's fight has begun; it stops a second fight in the same pass.
    bool hasStarted = false;

    BossBehavior();
    ~BossBehavior() override;

    // Starts the warning, unless this pass has fought already.
    void OnPlayStarted(const Engine::ClipFrame& frame) override;
    // Remembers how far play has come inside the clip.
    void OnFrame(const Engine::ClipFrame& frame) override;

    // Where the fight is now.
    State CurrentState() const { return state; }
    // The arena's centre of the fight under way or last fought, world units.
    Engine::Vector2 Center() const { return center; }
    // The boss of the fight under way, or null.
    EnemyBehavior* Boss() const;

protected:
    // The boss died: the bar and the fence go and the timeline plays on.
    void EnemyDied(EnemyBehavior& boss) override;

private:
    void StartFight();
    void OnCircleFinished();
    void EndFight();
    void CancelPending();
    bool CanFight() const;

    State state = State::NotStarted;
    Engine::TimelinePlayer* director = nullptr;
    Engine::Vector2 center;
    double lastLocalTime = -1;
    Engine::Ref<EnemyBehavior> boss;
    Engine::Ref<WarningCircleBehavior> circle;
    std::shared_ptr<Easing::IEasingCoroutine> fightDelay, killDelay, barDelay, landingDelay;
    // Delayed steps hold a weak share of this and do nothing once the behaviour is gone.
    std::shared_ptr<BossBehavior*> life;
};

} // namespace Quellhorn::Core::Enemy
