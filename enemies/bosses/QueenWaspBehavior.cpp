/*
 * Runs a boss that follows the hero, charges at him along a line it has shown beforehand, follows
 * again and then lobs mines at him. The phases are awaited one after another, so they do not
 * overlap. Mines come from a pool and are thrown by Shoot, called from the shooting animation's
 * event or directly when there is no animator. A mine flies along a curve, arms on landing, lights
 * its fuse when the hero touches it, explodes, and reports back so that the boss can drop it from
 * its list.
 */
#include "enemies/bosses/QueenWaspBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/player/PlayerEnemyCollisionHelper.h"
#include "run/stage/StageController.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::Enemy {

namespace {

// Below this distance there is no direction to the hero.
constexpr float SAME_POINT = 1e-5f;
// How far behind the wasp's side a mine starts, and its size as it leaves, world units and a share.
constexpr float START_BEHIND = 0.3f;
constexpr float START_SCALE = 0.1f;

} // namespace

const int HoneyMineBehavior::LAND_HASH = Engine::Animator::StringToHash("Land");
const int HoneyMineBehavior::SHAKE_HASH = Engine::Animator::StringToHash("Shake");
const int QueenWaspBehavior::IS_CHARGING_HASH = Engine::Animator::StringToHash("IsCharging");
const int QueenWaspBehavior::IS_SHOOTING_HASH = Engine::Animator::StringToHash("IsShooting");

// A quadratic Bezier curve: it starts at `p1`, ends at `p2` and is drawn toward `key` on the way.
// With (0, 0), (1, 0) and (2, 2), the middle at t = 0.5 is (1, 0.5). The clamp holds the result at
// an end if an easing curve overshoots 0 to 1.
Engine::Vector2 HoneyMineBehavior::EvaluateQuadratic(Engine::Vector2 p1, Engine::Vector2 key,
                                                     Engine::Vector2 p2, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1 - t;
    return p1 * (u * u) + key * (2 * u * t) + p2 * (t * t);
}

// The collider doubles as the armed flag: the landing enables it, and Spawn, Explode and Clear
// disable it.
bool HoneyMineBehavior::IsArmed() const {
    const Engine::Collider2D* touch = mineCollider.Get();
    return touch && touch->enabled();
}

void HoneyMineBehavior::Spawn(Engine::Vector2 position, Engine::Vector2 direction,
                              Engine::Vector2 landingPosition) {
    // A mine taken from the pool again must not be moved or scaled by tweens of its last use.
    Easing::EasingExtensions::StopIfExists(pending);
    Easing::EasingExtensions::StopIfExists(growth);
    if (Engine::Collider2D* touch = mineCollider.Get())
        touch->SetEnabled(false);
    // Thrown from (5, 0) in direction (1, 0), the mine starts at (4.7, 0) and is drawn toward (6,
    // 0), so it leaves on the side the wasp faces before bending to the landing place.
    const Engine::Vector2 start = position - direction * START_BEHIND;
    const Engine::Vector2 key = position + direction;
    transform().SetPosition({start.x, start.y, 0});
    transform().SetLocalScale({START_SCALE, START_SCALE, 1});
    growth = Easing::EasingExtensions::DoLocalScale(transform(), {1, 1, 1}, GROWTH);
    Engine::Ref<HoneyMineBehavior> self = this;
    pending = Easing::EasingManager::DoFloat(0, 1, FLIGHT, [self, start, key, landingPosition](float value) {
        if (HoneyMineBehavior* mine = self.Get()) {
            const Engine::Vector2 at = EvaluateQuadratic(start, key, landingPosition, value);
            mine->transform().SetPosition({at.x, at.y, 0});
        }
    });
    pending->SetEasingCurve(movementCurve)->SetOnFinish([self] {
        HoneyMineBehavior* mine = self.Get();
        if (!mine)
            return;
        if (Engine::Animator* view = mine->animator.Get())
            view->SetTrigger(LAND_HASH);
        if (Engine::Collider2D* touch = mine->mineCollider.Get())
            touch->SetEnabled(true);
    });
    if (Engine::GameObject* blob = blobObject.Get())
        blob->SetActive(true);
    isShaking = false;
}

void HoneyMineBehavior::OnTriggerEnter(Engine::Collider2D& other) {
    // The flag lets the fuse be lit once per throw, however often the hero steps in and out.
    if (isShaking || !other.gameObject().GetComponent<PlayerEnemyCollisionHelper>())
        return;
    isShaking = true;
    if (Engine::Animator* view = animator.Get())
        view->SetTrigger(SHAKE_HASH);
    Engine::Ref<HoneyMineBehavior> self = this;
    // The flight in `pending` has ended by now, because its finish is what enables the collider,
    // so the slot is free for the fuse.
    pending = Easing::EasingManager::DoAfter(FUSE, [self] {
        if (HoneyMineBehavior* mine = self.Get())
            mine->Explode();
    });
}

void HoneyMineBehavior::Explode() {
    if (Engine::ParticleSystem* blast = explosionParticle.Get())
        blast->Play();
    if (Engine::GameObject* blob = blobObject.Get())
        blob->SetActive(false);
    if (Engine::Collider2D* touch = mineCollider.Get())
        touch->SetEnabled(false);
    // Damage depends on where the hero is at the blast, not on who lit the fuse: he can leave in
    // time, and standing at exactly `damageRadius` spares him.
    if (PlayerBehavior* hero = PlayerBehavior::Player()) {
        const Engine::Vector2 offset =
            Engine::Vector2(hero->transform().position()) - Engine::Vector2(transform().position());
        if (offset.Magnitude() < damageRadius)
            hero->TakeDamage(Damage);
    }
    Engine::Ref<HoneyMineBehavior> self = this;
    pending = Easing::EasingManager::DoAfter(AFTER_BLAST, [self] {
        if (HoneyMineBehavior* mine = self.Get()) {
            // Clear comes first, so listeners hear of a mine that is already inactive and reset.
            // Clear itself raises no event, which is why the boss can call it directly.
            mine->Clear();
            mine->onExploded(*mine);
        }
    });
}

void HoneyMineBehavior::Clear() {
    Easing::EasingExtensions::StopIfExists(pending);
    Easing::EasingExtensions::StopIfExists(growth);
    if (Engine::Collider2D* touch = mineCollider.Get())
        touch->SetEnabled(false);
    gameObject().SetActive(false);
    if (Engine::GameObject* blob = blobObject.Get())
        blob->SetActive(true);
    isShaking = false;
}

// Only the tweens are stopped here; Spawn sets the collider, the blob and the shaking flag afresh.
void HoneyMineBehavior::OnDisable() {
    Easing::EasingExtensions::StopIfExists(pending);
    Easing::EasingExtensions::StopIfExists(growth);
}

void QueenWaspBehavior::OnCreate() {
    BossEnemyBehavior::OnCreate();
    if (mineTemplate)
        minesPool = std::make_unique<Pool::PoolComponent<HoneyMineBehavior>>(mineTemplate, MINES_POOL_SIZE);
    if (Engine::SpriteRenderer* line = chargeSprite.Get())
        line->gameObject().SetActive(false);
}

void QueenWaspBehavior::OnDestroy() {
    ClearMinions();
    if (minesPool)
        minesPool->Destroy();
}

Engine::Routine QueenWaspBehavior::BossRoutine() {
    // Life is checked once per round, so a death in mid-round is not noticed here; Shoot makes its
    // own check.
    while (IsAlive()) {
        co_await MoveToPlayer();
        for (int charge = 0; charge < chargesCount; ++charge)
            co_await Charge();
        co_await MoveToPlayer();
        co_await PlaceMines();
    }
}

Engine::Routine QueenWaspBehavior::MoveToPlayer() {
    IsMoving = true;
    co_await Engine::WaitSeconds(followingPlayerDuration);
    // The charge and the mines both begin with the flag off, so the wasp's own chase does not
    // compete with them.
    IsMoving = false;
}

void QueenWaspBehavior::Face(Engine::Vector2 direction) {
    // While this holds, the scale is left alone and the facing may lag; a later call can catch up.
    if (IsHitScaling())
        return;
    Engine::Vector3 scale = transform().localScale();
    if ((direction.x > 0 && scale.x < 0) || (direction.x < 0 && scale.x > 0)) {
        scale.x = -scale.x;
        transform().SetLocalScale(scale);
    }
}

void QueenWaspBehavior::DrawWarning(Engine::Vector2 direction, float length) {
    Engine::SpriteRenderer* line = chargeSprite.Get();
    if (!line)
        return;
    // The line hangs under the wasp, whose mirroring it undoes, and starts at the wasp.
    const float side = transform().localScale().x < 0 ? -1.0f : 1.0f;
    // The angle is counted counter-clockwise from straight up, so up gives 0 and right gives -90.
    // For a mirrored wasp it becomes 90, which the mirroring turns back to the right.
    const float degrees = std::atan2(-direction.x, direction.y) * Engine::Rad2Deg;
    line->transform().SetLocalEulerZ(side * degrees);
    // Half the length out is the line's middle: pointing right with length 4, it sits at x = 2, or
    // at -2 under a mirrored wasp.
    line->transform().SetLocalPosition({side * direction.x * length * 0.5f, direction.y * length * 0.5f, 0});
    line->SetSize({line->size().x, length});
}

Engine::Routine QueenWaspBehavior::Charge() {
    Engine::SpriteRenderer* line = chargeSprite.Get();
    if (line)
        line->gameObject().SetActive(true);
    // Used as it stands only when the warning lasts no time and the loop below is skipped.
    // Otherwise the last warning frame fixes the direction, and the charge no longer follows the
    // hero.
    Engine::Vector2 direction{0, 1};
    float elapsed = 0;
    while (elapsed < chargeWarningDuration) {
        elapsed += Engine::Time::deltaTime();
        const Engine::Vector2 toHero = HeroPosition() - Engine::Vector2(transform().position());
        const float distance = toHero.Magnitude();
        direction = distance < SAME_POINT ? Engine::Vector2::Zero() : toHero / distance;
        Face(direction);
        // The line grows with the warning: a quarter of the way through, it has a quarter of its
        // full length. The cap absorbs a last frame that overshoots the duration.
        DrawWarning(direction, std::min(elapsed / chargeWarningDuration, 1.0f) * chargeSpriteDistance);
        co_await Engine::WaitFrame();
    }
    if (line)
        line->gameObject().SetActive(false);
    if (Engine::Animator* view = animator.Get())
        view->SetBool(IS_CHARGING_HASH, true);
    elapsed = 0;
    const StageFieldManager* field = StageController::FieldManager();
    while (elapsed < chargeMovementDuration) {
        const float step = Engine::Time::deltaTime();
        const Engine::Vector3 candidate =
            transform().position() + Engine::Vector3(direction) * (step * chargeMovementSpeed);
        // A refused step is dropped, not shortened, while the time still runs, so a wasp at the
        // fence waits out the rest of its charge. Without a field manager no step is checked.
        if (!field || field->ValidatePosition(Engine::Vector2(candidate), fenceOffset, true))
            transform().SetPosition(candidate);
        elapsed += step;
        co_await Engine::WaitFrame();
    }
    if (Engine::Animator* view = animator.Get())
        view->SetBool(IS_CHARGING_HASH, false);
}

Engine::Routine QueenWaspBehavior::PlaceMines() {
    for (int volley = 0; volley < attacksCount; ++volley) {
        // Reset before shooting starts, because Shoot counts up from here and the wait below
        // compares against it.
        placedMines = 0;
        if (Engine::Animator* view = animator.Get())
            view->SetBool(IS_SHOOTING_HASH, true);
        else
            for (int i = 0; i < minesAmount; ++i)
                Shoot();
        // The deadline keeps the boss from waiting forever when the animation sends too few
        // events.
        const float until = Engine::Time::time() + VOLLEY_TIMEOUT;
        co_await Engine::WaitUntil(
            [this, until] { return placedMines >= minesAmount || Engine::Time::time() >= until; });
        if (Engine::Animator* view = animator.Get())
            view->SetBool(IS_SHOOTING_HASH, false);
        co_await Engine::WaitSeconds(timeBetweenAttacks);
    }
    Face(PlayerBehavior::CenterPosition() - Engine::Vector2(transform().position()));
}

void QueenWaspBehavior::Shoot() {
    // The shooting animation may still send its event during the death's dissolve: no mine may
    // outlive the wasp.
    if (!IsAlive() || !minesPool)
        return;
    if (Engine::ParticleSystem* particle = shootParticle.Get())
        particle->Play();
    // Counted before the pool is asked, so a mine the pool cannot supply does not hold PlaceMines
    // until its deadline.
    placedMines += 1;
    HoneyMineBehavior* mine = minesPool->GetEntity();
    if (!mine)
        return;
    mine->Damage = HazardDamage(mineDamageMultiplier);
    const Engine::Vector2 from(mineSpawnPosition ? mineSpawnPosition->transform().position()
                                                 : transform().position());
    // The sign of the x scale gives the side the wasp faces, and its size sets how far the curve
    // swings out. The landing place is the hero's centre at this moment.
    mine->Spawn(from, {transform().localScale().x, 0}, PlayerBehavior::CenterPosition());
    mine->onExploded.Add(this, &QueenWaspBehavior::OnMineExploded);
    activeMines.emplace_back(mine);
}

void QueenWaspBehavior::OnMineExploded(HoneyMineBehavior& mine) {
    mine.onExploded.Remove(this, &QueenWaspBehavior::OnMineExploded);
    std::erase_if(activeMines,
                  [&](const Engine::Ref<HoneyMineBehavior>& ref) { return !ref || ref.Get() == &mine; });
}

void QueenWaspBehavior::ClearMinions() {
    std::vector<Engine::Ref<HoneyMineBehavior>> out = std::move(activeMines);
    activeMines.clear();
    for (const Engine::Ref<HoneyMineBehavior>& ref : out)
        if (HoneyMineBehavior* mine = ref.Get()) {
            mine->Clear();
            mine->onExploded.Remove(this, &QueenWaspBehavior::OnMineExploded);
        }
    // A charge cut short during its warning would otherwise leave the line showing.
    if (Engine::SpriteRenderer* line = chargeSprite.Get())
        line->gameObject().SetActive(false);
}

void QueenWaspEventsHandler::OnCreate() {
    if (!queenWasp)
        queenWasp = gameObject().GetComponentInParent<QueenWaspBehavior>();
}

void QueenWaspEventsHandler::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.functionName != "Shoot")
        return;
    if (QueenWaspBehavior* boss = queenWasp.Get())
        boss->Shoot();
}

} // namespace Quellhorn::Core::Enemy
