/*
 * Carries one pooled enemy through a life: `Play` sets its stats, `OnUpdate` walks it, and
 * `TakeDamage` wears its health down until `Die` starts the dissolve. `FinishDissolve` then
 * deactivates the object for its next use, while `Hide` ends a life without a death. Health above
 * 0 is the gate for moving and being hit. The wave override and the applied effects belong to one
 * life and shape speed, damage and drops, so both endings clear them. Tween handles are kept in
 * members so that a later step can stop what an earlier one began.
 */
#include "enemies/enemy/EnemyBehavior.h"

#include "core/audio/IAudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "enemies/elements/ComboResolver.h"
#include "enemies/elements/EnemyElementStatus.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/StartupHooks.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "meta/relics/RelicsManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/projectiles/ProjectileBehavior.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/ui/WorldSpaceTextManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace Quellhorn::Core::Enemy {

namespace {

// The frame mark is static and so shared by all enemies; it starts over with the process.
Engine::StartupHook clearHitFrame{Engine::StartupPhase::ProcessStart,
                                  [] { EnemyBehavior::lastFrameHitSound = 0; }};

// `GetDropData` returns a reference, so the empty answer needs a list that outlives the call.
const std::vector<EnemyDropData> NO_DROPS;

// Stops a tween this enemy will not look at again and lets go of it: a pooled enemy's next life
// then finds no handle to read (a finished tween is a cold block), and the block goes back for
// reuse at once.
void StopAndRelease(std::shared_ptr<Easing::IEasingCoroutine>& handle) {
    // The stop comes first, since a tween can run on without anyone holding its handle, as the one
    // in `StartDissolve` does.
    Easing::EasingExtensions::StopIfExists(handle);
    handle.reset();
}

int HitTrigger() {
    // Hashed on the first hit and kept for all later ones.
    static const int hash = Engine::Animator::StringToHash("Hit");
    return hash;
}

} // namespace

// An enemy without a renderer counts as unseen, so a rushing one is hidden once it is old enough.
bool EnemyBehavior::IsVisible() const {
    const Engine::SpriteRenderer* sprite = spriteRenderer.Get();
    return sprite && sprite->IsVisible();
}

Engine::Vector2 EnemyBehavior::Center() const {
    // The collider may sit off the object's origin, so its middle is preferred to the transform's
    // position.
    if (const Engine::Collider2D* collider = enemyCollider.Get())
        return collider->bounds().Center();
    return Engine::Vector2(transform().position());
}

void EnemyBehavior::SetRushDirection(Engine::Vector2 direction) {
    // Used as given, without normalising, so its length scales the rush: (2, 0) moves at twice the
    // speed of (1, 0).
    RushDirection = direction;
    IsRushing = true;
}

void EnemyBehavior::OnCreate() {
    // Nothing handles an enemy touching an enemy, and the crowd packs around the hero: pairs
    // among enemies would be most of the world's work for nothing.
    Engine::PhysicsWorld::Current().SetLayersCollide(LAYER, LAYER, false);
    // References that are already set are kept; only the empty ones are looked up.
    if (!rb)
        rb = gameObject().GetComponent<Engine::Rigidbody2D>();
    if (!enemyCollider)
        enemyCollider = gameObject().GetComponent<Engine::Collider2D>();
    if (!spriteRenderer)
        spriteRenderer = gameObject().GetComponentInChildren<Engine::SpriteRenderer>(true);
    // Remembered here because every death fades the shadow to 0, and `Play` needs the value to
    // bring it back.
    if (const Engine::SpriteRenderer* shadow = shadowSprite.Get())
        shadowAlpha = shadow->color().a;
}

// Starts a life, the first or one after a return to the pool. The wave override has to be in place
// before this call, as health and speed are worked out here, and it has to be given again for each
// life, because the end of the last one dropped it.
void EnemyBehavior::Play() {
    SetWantsUpdate(true);
    Speed = speed;
    // The stage scale comes first and the wave's override works on the result: an hp factor of 2
    // at a stage value of 50 hands it 100.
    MaxHP = hp * StageController::ScaledEnemyHp();
    if (const Enemy::WaveOverride* wave = WaveOverride.get()) {
        MaxHP = wave->ApplyHPOverride(MaxHP);
        Speed = wave->ApplySpeedOverride(Speed);
    }
    HP = MaxHP;
    // Damage the last life took but never showed is not this life's.
    damageTextValue = 0;
    IsMoving = true;
    if (Engine::SpriteRenderer* shadow = shadowSprite.Get()) {
        Engine::Color color = shadow->color();
        color.a = shadowAlpha;
        shadow->SetColor(color);
    }
    // `Die` and `Hide` both leave the collider off.
    SetColliderEnabled(true);
    if (Engine::SpriteRenderer* sprite = spriteRenderer.Get(); sprite && shouldFadeIn) {
        Engine::Color color = sprite->color();
        color.a = 0;
        sprite->SetColor(color);
        fadeInTween = Easing::EasingExtensions::DoAlpha(*sprite, 1, FADE_IN_DURATION);
    }
    SpawnTime = Engine::Time::time();
}

void EnemyBehavior::OnUpdate() {
    if (!(HP > 0) || !IsMoving)
        return;
    PlayerBehavior* player = PlayerBehavior::Player();
    if (!player)
        return;
    // The age test gives a rusher time to come into view before being off screen counts as having
    // passed by.
    if (IsRushing && Engine::Time::time() - SpawnTime > RUSH_HIDE_AGE && !IsVisible()) {
        // This deactivates the object, so the move below must not run.
        Hide();
        return;
    }
    float currentSpeed = Speed;
    // The record's `SpeedMultiplier`, from the chill's end it keeps here.
    if (elementStatus && Engine::Time::time() < chillEnd)
        currentSpeed *= Gameplay::EnemyElementStatus::CHILL_SPEED;
    // The factors multiply: speed 2, chilled to 0.7 and under an effect of 0.5, gives 0.7 units
    // per second.
    currentSpeed *= EffectsModifier(EffectType::Speed);

    Engine::Transform& place = transform();
    const Engine::Vector3 position = place.position();
    Engine::Vector3 direction;
    if (IsRushing) {
        direction = Engine::Vector3(RushDirection);
    } else {
        const Engine::Vector3 target =
            IsMovingToCustomPoint ? Engine::Vector3(CustomPoint) : player->transform().position();
        direction = (target - position).Normalized();
    }
    const Engine::Vector3 moved = position + direction * (currentSpeed * Engine::Time::deltaTime());
    place.SetPosition(moved);

    Engine::Vector3 scale = place.localScale();
    // The sign of the x scale is the facing. A direction straight up or down has x = 0 and keeps
    // the present one.
    const bool turn = (direction.x > 0 && scale.x < 0) || (direction.x < 0 && scale.x > 0);
    if (!turn)
        return;
    const float now = Engine::Time::unscaledTime();
    // The punch's tween is looked at last: most enemies face the right way already.
    if (now - lastTimeSwitchedDirection > TURN_INTERVAL && !Easing::EasingExtensions::ExistsAndActive(scaleTween)) {
        // A flip during a punch would be lost, since the punch ends by writing back the x scale it
        // began with.
        scale.x = -scale.x;
        place.SetLocalScale(scale);
        lastTimeSwitchedDirection = now;
    }
}

void EnemyBehavior::OnDisable() {
    // These modes belong to one life; left set, the next enemy from the pool would walk to an old
    // point or keep rushing.
    IsMovingToCustomPoint = false;
    IsRushing = false;
}

void EnemyBehavior::OnTriggerEnter(Engine::Collider2D& other) {
    const ProjectileBehavior* projectile = other.gameObject().GetComponent<ProjectileBehavior>();
    if (!projectile)
        return;
    const PlayerBehavior* player = PlayerBehavior::Player();
    // Without a player the hit deals 0 but still passes through `TakeDamage` with all its effects.
    TakeDamage((player ? player->Damage() : 0) * projectile->DamageMultiplier());
    // The hit may have killed it. Effects added after `Die` has cleared them would stay for the
    // next life, and a kick would switch the body off during the dissolve.
    if (!IsAlive())
        return;
    if (projectile->KickBack() && canBeKickedBack)
        KickBack(PlayerBehavior::CenterPosition());
    if (!projectile->Effects().empty())
        AddEffects(projectile->Effects());
}

void EnemyBehavior::KickBack(Engine::Vector2 point) {
    const Engine::Vector3 position = transform().position();
    // Points from `point` to the enemy: an enemy at (3, 4) kicked from (0, 0) goes along (0.6,
    // 0.8).
    const Engine::Vector3 direction = Engine::Vector3(Engine::Vector2(position) - point).Normalized();
    // The body is out of the simulation while the tween moves the transform, and the tween's end
    // puts it back. `Die` and `Hide`, which stop the tween early, switch it on themselves.
    SetSimulated(false);
    Easing::EasingExtensions::StopIfExists(kickBackTween);
    // Captured as a reference that can be tested, so the finish step copes with a body that is
    // gone.
    Engine::Ref<Engine::Rigidbody2D> body = rb;
    kickBackTween = Easing::EasingExtensions::DoPosition(
        transform(), position + direction * KICK_BACK_DISTANCE, KICK_BACK_DURATION);
    kickBackTween->SetEasing(Easing::EasingType::ExpoOut)->SetOnFinish([body] {
        if (Engine::Rigidbody2D* simulated = body.Get())
            simulated->SetSimulated(true);
    });
}

void EnemyBehavior::AddEffect(const std::shared_ptr<Effect>& effect) {
    if (!effect)
        return;
    std::vector<std::shared_ptr<Effect>>& list = appliedEffects[static_cast<size_t>(effect->type)];
    // Compares pointers, not contents: the same effect object counts once however often it hits,
    // while two objects with equal values both apply.
    if (std::find(list.begin(), list.end(), effect) == list.end())
        list.push_back(effect);
}

void EnemyBehavior::AddEffects(const std::vector<std::shared_ptr<Effect>>& effects) {
    for (const std::shared_ptr<Effect>& effect : effects)
        AddEffect(effect);
}

// Needs the very object that was added; an equal copy is not found and nothing happens.
void EnemyBehavior::RemoveEffect(const std::shared_ptr<Effect>& effect) {
    if (!effect)
        return;
    std::vector<std::shared_ptr<Effect>>& list = appliedEffects[static_cast<size_t>(effect->type)];
    auto found = std::find(list.begin(), list.end(), effect);
    if (found != list.end())
        list.erase(found);
}

float EnemyBehavior::EffectsModifier(EffectType type) const {
    // Starts at 1, so no effects means no change, and effects multiply: two of 0.5 leave 0.25.
    // `AddEffect` turns null away, so the loop needn't test for it.
    float modifier = 1;
    for (const std::shared_ptr<Effect>& effect : appliedEffects[static_cast<size_t>(type)])
        modifier *= effect->modifier;
    return modifier;
}

float EnemyBehavior::GetDamage() const {
    // The wave's override replaces or alters the base damage alone; the stage scale and the
    // effects apply to its result.
    float value = WaveOverride ? WaveOverride->ApplyDamageOverride(damage) : damage;
    return value * StageController::ScaledEnemyDamage() * EffectsModifier(EffectType::Damage);
}

const std::vector<EnemyDropData>& EnemyBehavior::GetDropData() const {
    const std::vector<EnemyDropData>& own = Data ? Data->enemyDrop : NO_DROPS;
    return WaveOverride ? WaveOverride->ApplyDropOverride(own) : own;
}

// Takes one hit, in a fixed order: lay the element, run the combos, then scale and subtract the
// damage. The combos can call this method again on the same enemy. A chill hit of 10 on an enemy
// with one burn stack first brings a steam burst of 7.5 × 1.2 = 9, then the hit itself, 10 × 1.2 =
// 12, both before relics and any combo bonus.
void EnemyBehavior::TakeDamage(float value, Gameplay::ElementType element, float elementDuration) {
    // Leaves before the element is laid, so an invulnerable enemy can't be burned or chilled
    // either.
    if (!(HP > 0) || IsInvulnerable)
        return;
    if (!elementStatus) {
        elementStatus = &gameObject().AddComponent<Gameplay::EnemyElementStatus>();
        elementStatus->BindHolder(*this);
    }
    Gameplay::EnemyElementStatus* status = elementStatus;
    // An element without a positive duration is ignored and the hit counts as a plain one.
    if (element != Gameplay::ElementType::None && elementDuration > 0) {
        status->ApplyElement(element, elementDuration);
        Gameplay::ComboResolver::TryTriggerCombo(status, this, value);
        // A combo may have killed this enemy in a nested call that already ran `Die`; going on
        // would raise the death twice.
        if (!(HP > 0))
            return;
    }
    // Read after the combos, so a chill the freeze just laid already counts for this hit.
    float dealt = value * status->DamageTakenMultiplier();
    if (const Meta::Relics::RelicsManager* relics = Meta::Relics::RelicsManager::Instance()) {
        dealt *= relics->GetDamageMultiplier();
        // A boss takes both relic factors, one on top of the other.
        if (IsBoss)
            dealt *= relics->GetBossDamageMultiplier();
    }
    HP -= dealt;
    // `HP` is not clamped: 5 left and a hit of 12 reports -7, so listeners must expect values
    // below 0.
    onHealthChanged(HP, MaxHP);

    // Comes before the death test so that the killing blow shows its number and sounds too.
    ShowDamageText(dealt);
    PlayHitSound();

    if (HP <= 0) {
        Die(true);
        return;
    }
    if (Engine::Animator* animation = animator.Get())
        animation->SetTrigger(HitTrigger());
    // A running flash is left to finish, so quick hits don't keep starting it over.
    if (!Easing::EasingExtensions::ExistsAndActive(flashTween))
        FlashHit(true, nullptr);
    if (!Easing::EasingExtensions::ExistsAndActive(scaleTween))
        PunchScale();
}

bool EnemyBehavior::IsHitScaling() const {
    return Easing::EasingExtensions::ExistsAndActive(scaleTween);
}

void EnemyBehavior::ShowDamageText(float value) {
    // Small hits add up until they are worth showing: three of 0.4 make 1.2 and print 1, and the
    // remaining 0.2 is dropped with the reset below.
    damageTextValue += value;
    const float now = Engine::Time::unscaledTime();
    if (!(now - lastTimeDamageText > DAMAGE_TEXT_INTERVAL) || !(damageTextValue >= 1))
        return;
    if (UI::WorldSpaceTextManager* texts = StageController::WorldSpaceTextManager()) {
        // A little scatter keeps numbers that follow each other from covering one another.
        const Engine::Vector2 offset{Engine::Random::Range(-0.1f, 0.1f), Engine::Random::Value() * 0.1f};
        // Rounded half to even (the default rounding mode), written without a decimal point.
        // Every whole number below 2^53 is exact in a double and written as its integer is, so
        // the common case skips the formatting machinery that a burst of hundreds would pay.
        const double rounded = std::nearbyint(static_cast<double>(damageTextValue));
        // The largest float has 39 digits before the point, so it fits here with its ending zero.
        char text[48];
        if (rounded < 0x1p53) {
            *std::to_chars(text, text + sizeof text - 1, static_cast<int64_t>(rounded)).ptr = '\0';
        } else {
            std::snprintf(text, sizeof text, "%.0f", rounded);
        }
        texts->SpawnText(Engine::Vector2(transform().position()) + offset, text);
    }
    damageTextValue = 0;
    lastTimeDamageText = now;
}

void EnemyBehavior::PlayHitSound() {
    const int64_t frame = Engine::Time::frameCount();
    const float now = Engine::Time::unscaledTime();
    // Both tests must pass: no other enemy has sounded in this frame, and the interval is over.
    if (lastFrameHitSound == frame || !(now - lastTimeHitSound > HIT_SOUND_INTERVAL))
        return;
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(HIT_HASH, 1, 1);
    // Marked even without an audio manager, so the pacing is the same with or without sound.
    lastFrameHitSound = frame;
    lastTimeHitSound = now;
}

void EnemyBehavior::PunchScale() {
    Engine::Transform& place = transform();
    // Read only when no punch is running, as `TakeDamage` checks, so it is the resting width and
    // not a squeezed one. Its sign is the facing: with x = -1 and an amount of 0.2 the scale goes
    // to (-0.8, 1.2, 1) and back to (-1, 1, 1).
    const float x = place.localScale().x;
    const Engine::Vector3 squeezed{x * (1 - hitScaleAmount), 1 + hitScaleAmount, 1};
    scaleTween = Easing::EasingExtensions::DoLocalScale(place, squeezed, PUNCH_HALF_DURATION);
    scaleTween->SetEasing(Easing::EasingType::SineOut)->SetOnFinish([this, x] {
        // The way back takes over the same handle, so `IsHitScaling` and the turn in `OnUpdate`
        // see both halves as one punch.
        scaleTween = Easing::EasingExtensions::DoLocalScale(transform(), {x, 1, 1}, PUNCH_HALF_DURATION);
        scaleTween->SetEasing(Easing::EasingType::SineInOut);
    });
}

void EnemyBehavior::FlashHit(bool resetMaterial, std::function<void()> onFinish) {
    Engine::SpriteRenderer* sprite = spriteRenderer.Get();
    if (!sprite) {
        // With nothing to flash, the follow-up still runs, at once.
        if (onFinish)
            onFinish();
        return;
    }
    const Engine::Color peak = hitColor;
    // The same colour with alpha 0, so the flash changes only in strength and not in hue.
    Engine::Color transparent = hitColor;
    transparent.a = 0;
    sprite->SetColor(OVERLAY, transparent);
    flashTween = Easing::EasingExtensions::DoColor(*sprite, OVERLAY, peak, FLASH_HALF_DURATION);
    flashTween->SetOnFinish([this, transparent, resetMaterial, onFinish = std::move(onFinish)] {
        Engine::SpriteRenderer* flashed = spriteRenderer.Get();
        if (!flashed)
            return;
        // Stored in the same handle as the first half, so one stop ends the flash wherever it
        // stands.
        flashTween = Easing::EasingExtensions::DoColor(*flashed, OVERLAY, transparent, FLASH_HALF_DURATION);
        flashTween->SetOnFinish([this, resetMaterial, onFinish] {
            // A death passes false: restoring would set the dissolve amount to 0 and make a
            // half-gone sprite whole again.
            if (resetMaterial)
                RestoreMaterial();
            if (onFinish)
                onFinish();
        });
    });
}

void EnemyBehavior::RestoreMaterial() {
    if (Engine::SpriteRenderer* sprite = spriteRenderer.Get()) {
        sprite->SetColor(OVERLAY, Engine::Color::Clear());
        sprite->SetFloat(DISOLVE, 0);
    }
}

void EnemyBehavior::Die(bool flash) {
    SetColliderEnabled(false);
    // An ordinary flash still running would restore the material at its end, in the middle of the
    // dissolve.
    Easing::EasingExtensions::StopIfExists(flashTween);
    // Raised before `ClearRunState`, so listeners still get the wave's drops from `GetDropData`.
    onEnemyDied(*this);
    StopAndRelease(kickBackTween);
    // The kick just stopped may have left the body out of the simulation.
    SetSimulated(true);
    StopAndRelease(fadeInTween);
    StartDissolve(flash);
    ClearRunState();
    // The move does nothing for the dead: a dying crowd leaves the frame's update until `Play`
    // starts its next life.
    SetWantsUpdate(false);
}

void EnemyBehavior::StartDissolve(bool flash) {
    const float duration = dissolveSettings.duration;
    const Engine::Color darkest = dissolveSettings.dissolveColor;
    Engine::SpriteRenderer* sprite = spriteRenderer.Get();
    if (sprite) {
        if (flash) {
            // Only `this` is captured, so the action fits in place and a death allocates nothing;
            // the settings don't change during a run.
            FlashHit(false, [this] {
                if (Engine::SpriteRenderer* flashed = spriteRenderer.Get()) {
                    flashed->SetColor(OVERLAY, Engine::Color::Clear());
                    // Starts only when the flash is over and runs 0.1 s less than the dissolve:
                    // 0.4 s for a duration of 0.5 s.
                    darkenTween = Easing::EasingExtensions::DoColor(
                        *flashed, OVERLAY, dissolveSettings.dissolveColor, dissolveSettings.duration - 0.1f);
                }
            });
        } else {
            sprite->SetColor(OVERLAY, Engine::Color::Clear());
            darkenTween = Easing::EasingExtensions::DoColor(*sprite, OVERLAY, darkest, duration);
        }
        sprite->SetFloat(DISOLVE, 0);
    }
    // The dissolve below runs 0.02 s longer than the shadow's fade, 0.52 s against 0.5 s, because
    // its end deactivates the object. The reference lets that end be skipped if the enemy no
    // longer exists.
    Engine::Ref<EnemyBehavior> self = this;
    // The renderer is the enemy's for its whole life: the step reaches it without the enemy.
    auto dissolve =
        Easing::EasingManager::DoFloat(0, 1, duration + 0.02f, [sprite = spriteRenderer](float amount) {
            if (Engine::SpriteRenderer* dissolving = sprite.Get())
                dissolving->SetFloat(DISOLVE, amount);
        });
    dissolve->SetEasingCurve(dissolveSettings.dissolveCurve)->SetTarget(gameObject())->SetOnFinish([self] {
        if (EnemyBehavior* enemy = self.Get())
            enemy->FinishDissolve();
    });
    if (sprite)
        dissolve->SetStepTouches(*sprite, sprite->drawnValues());
    // Without a routine host the dissolve never runs; the enemy still has to go back to its pool.
    if (!Easing::EasingExtensions::ExistsAndActive(dissolve) && gameObject().activeSelf())
        FinishDissolve();
    if (Engine::SpriteRenderer* shadow = shadowSprite.Get())
        shadowTween = Easing::EasingExtensions::DoAlpha(*shadow, 0, duration);
}

void EnemyBehavior::FinishDissolve() {
    // Frames rarely end exactly on the tweens' ends: the darkening or the shadow's fade may still
    // be one step short here.
    StopAndRelease(flashTween);
    StopAndRelease(darkenTween);
    StopAndRelease(shadowTween);
    // The punch of the last hit is over long before the dissolve is.
    if (!Easing::EasingExtensions::ExistsAndActive(scaleTween))
        scaleTween.reset();
    // Only after the tweens are stopped, or a late step would colour the overlay again.
    RestoreMaterial();
    gameObject().SetActive(false);
}

void EnemyBehavior::Kill() {
    // An enemy already dying has raised its death once; a second would roll its drops again.
    if (!IsAlive())
        return;
    // Set by hand, since no hit brought it down: this way passes over invulnerability and raises
    // no health change. From here on `TakeDamage` and `OnUpdate` turn back at their first test.
    HP = 0;
    Die(false);
}

// Takes the enemy out of play without a death: `onEnemyDied` is not raised, nothing dissolves, and
// `HP` keeps its value until the next `Play`.
void EnemyBehavior::Hide() {
    SetColliderEnabled(false);
    StopAndRelease(flashTween);
    StopAndRelease(kickBackTween);
    StopAndRelease(fadeInTween);
    StopAndRelease(darkenTween);
    StopAndRelease(shadowTween);
    SetSimulated(true);
    ClearRunState();
    // Unlike in `Die`, the run state is already cleared here, so listeners no longer see the wave
    // override or any effects.
    onEnemyHidden(*this);
    gameObject().SetActive(false);
    RestoreMaterial();
}

void EnemyBehavior::ClearRunState() {
    // Clearing keeps each list's storage, so the next life can add effects without allocating
    // again.
    for (std::vector<std::shared_ptr<Effect>>& list : appliedEffects)
        list.clear();
    WaveOverride.reset();
}

void EnemyBehavior::SetSimulated(bool value) {
    if (Engine::Rigidbody2D* body = rb.Get())
        body->SetSimulated(value);
}

void EnemyBehavior::SetColliderEnabled(bool value) {
    if (Engine::Collider2D* collider = enemyCollider.Get())
        collider->SetEnabled(value);
}

} // namespace Quellhorn::Core::Enemy
