/*
 * Runs the hero: its character view, movement, multipliers, damage, defeat and revival. Trigger
 * callbacks keep enemiesInside up to date, and OnUpdate turns that list into repeated contact
 * damage before it moves the hero. Hits go through TakeDamage, which lowers the health held by the
 * health bar and, at 0, tries the phoenix relic before Defeat. Defeat schedules onPlayerDied, and
 * Revive can still cancel it. The flags invincible, dying and isMovingAlowed tie these stages
 * together, with routines clearing or restoring them later.
 */
#include "run/player/PlayerBehavior.h"

#include "core/audio/IAudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "core/input/IInputManager.h"
#include "core/save/ISaveManager.h"
#include "core/upgrades/UpgradesManager.h"
#include "core/vibration/IVibrationManager.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "meta/records/RunSessionSave.h"
#include "meta/relics/RelicsManager.h"
#include "meta/session/GameSessionManager.h"
#include "run/characters/CharactersSave.h"
#include "run/field/StageFieldManager.h"
#include "run/player/HealthbarBehavior.h"
#include "run/player/ICharacterBehavior.h"
#include "run/player/PlayerEnemyCollisionHelper.h"
#include "run/shell/GameController.h"

#include <algorithm>

namespace Quellhorn::Core {

namespace {

// The hero that the static accessors read. OnCreate sets it, and OnDestroy clears it only if it
// still refers to the hero being destroyed.
Engine::Ref<PlayerBehavior> instance;

Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] { instance.Reset(); }};

// The value of the bought level of `type`, or `notBought` when none is bought or there is no
// upgrades service: 0 for the upgrades that add, 1 for those that multiply.
float UpgradeValueOr(Upgrades::UpgradeType type, float notBought) {
    const Upgrades::UpgradesManager* upgrades = GameController::UpgradesManager();
    if (!upgrades || !upgrades->IsUpgradeAquired(type))
        return notBought;
    return upgrades->GetUpgadeValue(type);
}

// A relic factor of the relics service, 1 without one.
float RelicFactor(float (Meta::Relics::RelicsManager::*reader)() const) {
    // The getter arrives as a member pointer, so it is called only once the service is known to
    // exist.
    const Meta::Relics::RelicsManager* relics = Meta::Relics::RelicsManager::Instance();
    return relics ? (relics->*reader)() : 1;
}

// The run session's gold talent factor, 1 without a session.
float TalentGold() {
    const Meta::Session::GameSessionManager* session = Meta::Session::GameSessionManager::Instance();
    return session ? session->GetTalentGoldMultiplier() : 1;
}

// The phoenix relic's refill of the health bar, and its spell of invincibility in real seconds.
constexpr float PHOENIX_REFILL_DURATION = 0.35f;
constexpr float PHOENIX_INVINCIBLE_DURATION = 2;

float AtLeastOne(float value) {
    // Raises a starting factor below 1 to 1, so a value of 0 cannot wipe out the product it
    // enters: 0.5 gives 1, while 1.5 stays 1.5.
    return std::max(value, 1.0f);
}

} // namespace

PlayerBehavior* PlayerBehavior::Player() {
    return instance.Get();
}

Engine::Transform* PlayerBehavior::CenterTransform() {
    PlayerBehavior* hero = Player();
    Engine::GameObject* center = hero ? hero->centerPoint.Get() : nullptr;
    return center ? &center->transform() : nullptr;
}

Engine::Vector2 PlayerBehavior::CenterPosition() {
    PlayerBehavior* hero = Player();
    if (!hero)
        return {};
    // The centre is taken from the most specific source that exists: the view's own point, then
    // the hero's centerPoint, then the hero's position. Without a hero the result is the zero
    // vector.
    if (ICharacterBehavior* view = hero->Character())
        if (Engine::Transform* center = view->CenterTransform())
            return center->position();
    if (Engine::Transform* center = CenterTransform())
        return center->position();
    return hero->transform().position();
}

ICharacterBehavior* PlayerBehavior::Character() const {
    return character.Get();
}

float PlayerBehavior::HP() const {
    const HealthbarBehavior* bar = healthbar.Get();
    return bar ? bar->HP() : 0;
}

void PlayerBehavior::OnCreate() {
    // The character data must be found first, because the view, the base health and the base
    // damage are all read from it.
    FindCharacter();
    BuildCharacterView();
    instance = this;
    IPlayerProjectileStats::SetCurrent(this);
    if (HealthbarBehavior* bar = healthbar.Get()) {
        // The bar starts full at the bare base health. RecalculateMaxHP below then raises the
        // maximum and keeps the share, so with a base of 100 and a health upgrade of 20 the hero
        // starts at 120 of 120.
        bar->Init(BaseHP());
        bar->SetAutoHideWhenMax(true);
        bar->SetAutoShowOnChanged(true);
    }
    RecalculateMagnetRadius(1);
    RecalculateMoveSpeed(1);
    RecalculateDamage(1);
    RecalculateMaxHP(1);
    RecalculateXPMuliplier(1);
    RecalculateCooldownMuliplier(1);
    // This one takes a percentage to subtract, so its neutral value is 0 where the multipliers
    // around it use 1.
    RecalculateDamageReduction(0);
    RecalculateProjectileSpeedMultiplier(1);
    RecalculateSizeMultiplier(1);
    RecalculateDurationMultiplier(1);
    RecalculateGoldMultiplier(1);
    lookDirection = {1, 0};
    isMovingAlowed = true;
}

void PlayerBehavior::FindCharacter() {
    std::string selected;
    if (Save::ISaveManager* saves = GameController::SaveManager()) {
        charactersSave = saves->GetSave<CharactersSave>(CharactersSave::SAVE_NAME);
        if (charactersSave)
            selected = charactersSave->SelectedCharacterId();
    }
    data = charactersDatabase.GetCharacterData(selected);
    if (data)
        return;
    // The lobby makes sure a known character is selected before a run; a run started any other
    // way still gets a hero.
    data = charactersDatabase.GetCharacterData(0);
    if (!data)
        Engine::Log::Error("The character list is empty; the hero has no character");
    // A fresh save has chosen nobody yet; only an id that names no character is worth a warning.
    else if (!selected.empty())
        Engine::Log::Warning("The selected character '{}' is not in the list; playing '{}'", selected,
                             data->Id());
}

void PlayerBehavior::BuildCharacterView() {
    if (!data)
        return;
    Engine::Template view = Engine::Template::Named(data->ViewTemplate());
    Engine::GameObject* made = Engine::Instantiate(view, &transform());
    if (!made)
        return;
    made->transform().SetParent(&transform(), false);
    made->transform().ResetLocal();
    character = made->GetComponentInChildren<ICharacterBehavior>(true);
    if (!character)
        Engine::Log::Error("The view '{}' of the character '{}' has no character behaviour",
                           data->ViewTemplate(), data->Id());
}

void PlayerBehavior::OnDestroy() {
    // Enemies can outlive the hero, so each subscription is removed here; otherwise a later death
    // would call into a destroyed object.
    for (const Engine::Ref<Enemy::EnemyBehavior>& touching : enemiesInside)
        if (Enemy::EnemyBehavior* enemy = touching.Get())
            enemy->onEnemyDied.Remove(this, &PlayerBehavior::OnEnemyDied);
    enemiesInside.clear();
    // Another hero may already have registered itself, and its reference must survive this one's
    // destruction.
    if (instance.Get() == this)
        instance.Reset();
}

float PlayerBehavior::BaseHP() const {
    return data ? data->BaseHP() : 1;
}

void PlayerBehavior::OnUpdate() {
    if (HP() <= 0)
        return;

    // An enemy destroyed while touching the hero leaves an empty reference behind, which is
    // dropped before the list is used.
    std::erase_if(enemiesInside, [](const Engine::Ref<Enemy::EnemyBehavior>& touching) { return !touching; });
    if (!IsPostHitInvulnerable() && !enemiesInside.empty()) {
        // Only the strongest living enemy counts, so touching enemies with damage 5, 8 and 3 costs
        // 8 before reduction, not 16. The invulnerability begun by TakeDamage then spaces out
        // these contact hits.
        float highest = 0;
        for (const Engine::Ref<Enemy::EnemyBehavior>& touching : enemiesInside) {
            const Enemy::EnemyBehavior* enemy = touching.Get();
            if (enemy && enemy->IsAlive())
                highest = std::max(highest, enemy->GetDamage());
        }
        if (highest > 0)
            TakeDamage(highest);
    }

    if (!isMovingAlowed)
        return;
    const Input::IInputManager* input = GameController::InputManager();
    const Engine::Vector2 movement = input ? input->MovementValue() : Engine::Vector2{};
    const float length = movement.Magnitude();
    ICharacterBehavior* view = Character();
    // The speed is sent before the return below, so letting go of the input reports 0 and the
    // animator does not keep the last moving speed.
    if (view)
        view->SetSpeed(length);
    if (length == 0 || Engine::Time::timeScale() == 0)
        return;

    // The input is not normalized, so its length scales the step: an input of length 0.5 moves the
    // hero at half of currentSpeed.
    const float step = Engine::Time::deltaTime() * currentSpeed;
    Engine::Vector3 position = transform().position();
    // Each axis is taken or refused by itself, so the hero slides along walls and fences.
    const Engine::Vector2 alongX{position.x + movement.x * step, position.y};
    if (IsPositionAllowed(alongX))
        position.x = alongX.x;
    // The y test starts from the x just accepted, so the final point as a whole has been checked.
    // From (0, 0) with a step of (0.3, 0.4) and x refused, the tested point is (0, 0.4).
    const Engine::Vector2 alongY{position.x, position.y + movement.y * step};
    if (IsPositionAllowed(alongY))
        position.y = alongY.y;
    transform().SetPosition(position);

    if (PlayerEnemyCollisionHelper* helper = collisionHelper.Get())
        helper->transform().SetLocalPosition({});
    if (view)
        view->SetLocalScale(movement.x > 0 ? Engine::Vector3{1, 1, 1} : Engine::Vector3{-1, 1, 1});
    // This is reached only while the hero moves, so a standing hero keeps its last direction. An
    // input of (0.3, 0.4) gives (0.6, 0.8).
    lookDirection = movement.Normalized();
}

bool PlayerBehavior::IsPositionAllowed(Engine::Vector2 candidate) const {
    const StageFieldManager* field = StageFieldManager::Instance();
    return !field || field->ValidatePosition(candidate, fenceOffset, true);
}

bool PlayerBehavior::IsInsideMagnetRadius(Engine::Vector3 target) const {
    // Squared lengths are compared, which avoids a square root: a radius of 2 is stored as 4, and
    // a target offset by (1, 1, 0) has 2 and is inside.
    return magnetRadiusSqr >= (transform().position() - target).SqrMagnitude();
}

void PlayerBehavior::RecalculateMagnetRadius(float m) {
    magnetMultiplier = m;
    const float radius = m * RelicFactor(&Meta::Relics::RelicsManager::GetPickupRadiusMultiplier) *
                         std::max(defaultMagnetRadius, 0.1f);
    magnetRadiusSqr = radius * radius;
}

void PlayerBehavior::RecalculateMoveSpeed(float m) {
    currentSpeed = std::max(speed, 0.01f) * m;
}

void PlayerBehavior::RecalculateDamage(float m) {
    const float base = data ? data->BaseDamage() : 1;
    damage = base * m * UpgradeValueOr(Upgrades::UpgradeType::Damage, 1);
}

void PlayerBehavior::RecalculateMaxHP(float m) {
    maxHPMultiplier = m;
    // The upgrade is added before the factors apply, so they enlarge it too: a base of 100, an
    // upgrade of 20 and m of 1.5 give 180 without a relic.
    const float maxHP = (BaseHP() + UpgradeValueOr(Upgrades::UpgradeType::Health, 0)) * m *
                        RelicFactor(&Meta::Relics::RelicsManager::GetMaxHpMultiplier);
    if (HealthbarBehavior* bar = healthbar.Get())
        bar->ChangeMaxHP(maxHP, true);
}

void PlayerBehavior::RecalculateXPMuliplier(float m) {
    currentXPMultiplier = AtLeastOne(xpMultiplier) * m;
}

void PlayerBehavior::RecalculateCooldownMuliplier(float m) {
    cooldownAbilityMultiplier = m;
    // A smaller factor means shorter cooldowns. The starting value is held within 0.1 to 1 before
    // m and the relic apply, so it can shorten cooldowns but not lengthen them.
    currentCooldownMultiplier = std::clamp(cooldownMultiplier, 0.1f, 1.0f) * m *
                                RelicFactor(&Meta::Relics::RelicsManager::GetCooldownMultiplier);
}

void PlayerBehavior::RecalculateDamageReduction(float percent) {
    const float initial = static_cast<float>(std::clamp(initialDamageReductionPercent, 0, 100));
    // The two percentages add up and armour multiplies what is left: 10 and 20 with an armour
    // value of 0.9 give 0.7 * 0.9 = 0.63 of each hit. The clamp below lets at least a tenth
    // through; without it, percentages above 100 in total would make the damage negative, and
    // Subtract would heal.
    const float factor = (100 - initial - percent) / 100 * UpgradeValueOr(Upgrades::UpgradeType::Armor, 1);
    damageReductionMultiplier = std::clamp(factor, 0.1f, 1.0f);
}

void PlayerBehavior::RecalculateProjectileSpeedMultiplier(float m) {
    projectileSpeedMultiplier = AtLeastOne(initialProjectileSpeedMultiplier) * m;
}

void PlayerBehavior::RecalculateSizeMultiplier(float m) {
    sizeMultiplier = AtLeastOne(initialSizeMultiplier) * m;
}

void PlayerBehavior::RecalculateDurationMultiplier(float m) {
    durationMultiplier = AtLeastOne(initialDurationMultiplier) * m;
}

void PlayerBehavior::RecalculateGoldMultiplier(float m) {
    goldAbilityMultiplier = m;
    goldMultiplier = AtLeastOne(initialGoldMultiplier) * m *
                     RelicFactor(&Meta::Relics::RelicsManager::GetGoldMultiplier) * TalentGold();
}

void PlayerBehavior::RefreshRelicModifiers() {
    // These four values contain a relic factor. Each is rebuilt from the m stored at its last
    // calculation, so a change of relics keeps the ability bonuses and does not multiply onto an
    // earlier result.
    RecalculateMagnetRadius(magnetMultiplier);
    RecalculateMaxHP(maxHPMultiplier);
    RecalculateGoldMultiplier(goldAbilityMultiplier);
    RecalculateCooldownMuliplier(cooldownAbilityMultiplier);
}

void PlayerBehavior::RestoreHP(float percent) {
    // Healing is refused between Defeat and Revive. Health above 0 would let OnUpdate move the
    // hero again while the defeat is still going on.
    if (dying)
        return;
    if (HealthbarBehavior* bar = healthbar.Get())
        bar->AddPercentage(percent);
}

void PlayerBehavior::Heal(float hp) {
    if (dying)
        return;
    // The healing upgrade is a flat bonus for each call: healing 10 with an upgrade of 5 restores
    // 15. RestoreHP does not get this bonus.
    if (HealthbarBehavior* bar = healthbar.Get())
        bar->AddHP(hp + UpgradeValueOr(Upgrades::UpgradeType::Healing, 0));
}

void PlayerBehavior::CheckTriggerEnter2D(Engine::Collider2D& collider) {
    if (invincible)
        return;
    Engine::GameObject& other = collider.gameObject();
    if (other.layer() == Enemy::EnemyBehavior::LAYER) {
        Enemy::EnemyBehavior* enemy = other.GetComponent<Enemy::EnemyBehavior>();
        if (!enemy)
            return;
        // The enemy is recorded even if TakeDamage refuses this first hit because of an earlier
        // one, so OnUpdate can deal contact damage once the invulnerability ends.
        enemiesInside.emplace_back(enemy);
        enemy->LastTimeDamagedPlayer = Engine::Time::time();
        // Death is watched as well as the trigger exit, so an enemy that dies while touching the
        // hero leaves the list too.
        enemy->onEnemyDied.Add(this, &PlayerBehavior::OnEnemyDied);
        TakeDamage(enemy->GetDamage());
    } else if (const auto* projectile = other.GetComponent<Enemy::SimpleEnemyProjectileBehavior>()) {
        TakeDamage(projectile->Damage);
    }
}

void PlayerBehavior::CheckTriggerExit2D(Engine::Collider2D& collider) {
    Engine::GameObject& other = collider.gameObject();
    if (other.layer() != Enemy::EnemyBehavior::LAYER)
        return;
    if (Enemy::EnemyBehavior* enemy = other.GetComponent<Enemy::EnemyBehavior>())
        ForgetEnemy(*enemy);
}

void PlayerBehavior::OnEnemyDied(Enemy::EnemyBehavior& enemy) {
    ForgetEnemy(enemy);
}

void PlayerBehavior::ForgetEnemy(Enemy::EnemyBehavior& enemy) {
    auto found = std::find(enemiesInside.begin(), enemiesInside.end(), &enemy);
    // Exit and death both lead here for the same enemy. Whichever comes second finds nothing and
    // returns.
    if (found == enemiesInside.end())
        return;
    enemiesInside.erase(found);
    enemy.onEnemyDied.Remove(this, &PlayerBehavior::OnEnemyDied);
}

void PlayerBehavior::TakeDamage(float amount) {
    HealthbarBehavior* bar = healthbar.Get();
    // Both kinds of protection are checked here as well as by some callers, since a hit can come
    // from the trigger or from OnUpdate. The health check keeps a fallen hero from being defeated
    // twice.
    if (!bar || invincible || IsPostHitInvulnerable() || bar->HP() <= 0)
        return;
    bar->Subtract(damageReductionMultiplier * amount);
    // Started right after the loss of health, so a second enemy or projectile arriving at the same
    // moment is refused.
    BeginPostHitInvuln();
    ICharacterBehavior* view = Character();
    if (view)
        view->FlashHit({});

    if (bar->HP() > 0) {
        const double now = Engine::Time::timeAsDouble();
        // Vibrations are limited by their own interval, so a quick series of hits does not trigger
        // one each time; the sound has no such limit.
        if (now - lastHitVibration > HIT_VIBRATION_INTERVAL) {
            if (Vibration::IVibrationManager* vibration = GameController::VibrationManager())
                vibration->LightVibration();
            lastHitVibration = now;
        }
        PlaySound(RECEIVING_DAMAGE_HASH);
        return;
    }
    // A phoenix relic is what can bring the hero back here instead of the defeat.
    if (TryPhoenixRevive())
        return;
    Defeat();
}

void PlayerBehavior::Defeat() {
    // Blocks Heal and RestoreHP until Revive clears it.
    dying = true;
    if (ICharacterBehavior* view = Character()) {
        view->PlayDefeatAnimation();
        view->SetSortingOrder(DEFEAT_SORTING_ORDER);
    }
    if (Engine::SpriteRenderer* background = reviveBackgroundSpriteRenderer.Get()) {
        background->gameObject().SetActive(true);
        Engine::Transform& place = background->transform();
        const Engine::Vector3 hero = transform().position();
        // The background is centred on the hero but keeps its own z, so its depth in the scene
        // does not change.
        place.SetPosition({hero.x, hero.y, place.position().z});
        Easing::EasingExtensions::StopIfExists(backgroundFade);
        backgroundFade = Easing::EasingExtensions::DoAlpha(*background, reviveBackgroundAlpha,
                                                           REVIVE_FADE_DURATION, reviveBackgroundSpawnDelay);
        // Unscaled time lets the fade go on while the game's time scale is 0.
        backgroundFade->SetUnscaledTime(true);
    }
    if (Engine::SpriteRenderer* bottom = reviveBottomSpriteRenderer.Get()) {
        bottom->gameObject().SetActive(true);
        Easing::EasingExtensions::StopIfExists(bottomFade);
        bottomFade = Easing::EasingExtensions::DoAlpha(*bottom, reviveBottomAlpha, REVIVE_FADE_DURATION,
                                                       reviveBottomSpawnDelay);
        bottomFade->SetUnscaledTime(true);
    }
    PlaySound(DEATH_HASH);
    // The handle is kept so that Revive can stop the announcement while it is still waiting.
    deathAnnouncement = StartRoutine(RaiseDeathLater());
    if (Vibration::IVibrationManager* vibration = GameController::VibrationManager())
        vibration->StrongVibration();
}

Engine::Routine PlayerBehavior::RaiseDeathLater() {
    // Real time, so the defeat is announced even if something stopped the game's clock.
    co_await Engine::WaitRealSeconds(DEFEAT_DELAY);
    onPlayerDied();
}

bool PlayerBehavior::TryPhoenixRevive() {
    Meta::Session::GameSessionManager* session = Meta::Session::GameSessionManager::Instance();
    Meta::Records::RunSessionSave* run = session ? session->RunSession() : nullptr;
    const Meta::Relics::RelicsManager* relics = Meta::Relics::RelicsManager::Instance();
    if (!run || run->PhoenixReviveUsed() || !relics || !relics->HasPhoenixRevive())
        return false;
    // The use is recorded in the run session rather than in the hero, so the relic works once per
    // run even if the hero object is created again.
    run->SetPhoenixReviveUsed(true);
    if (HealthbarBehavior* bar = healthbar.Get())
        bar->ResetHP(PHOENIX_REFILL_DURATION);
    if (ICharacterBehavior* view = Character())
        view->SetSortingOrder(0);
    // The refill climbs from 0 over 0.35 seconds, and this flag stays set for 2, so the hero is
    // not hit while its health is still low.
    invincible = true;
    reviveTimers.Stop();
    reviveTimers = StartRoutine(PhoenixTimer());
    PlaySound(REVIVE_HASH);
    return true;
}

Engine::Routine PlayerBehavior::PhoenixTimer() {
    co_await Engine::WaitRealSeconds(PHOENIX_INVINCIBLE_DURATION);
    invincible = false;
}

void PlayerBehavior::Revive() {
    ICharacterBehavior* view = Character();
    if (view)
        view->PlayReviveAnimation();
    if (Engine::ParticleSystem* particle = reviveParticle.Get())
        particle->Play();
    // Movement and damage are both blocked here, and ReviveTimers lifts them one after the other.
    isMovingAlowed = false;
    invincible = true;
    dying = false;
    if (HealthbarBehavior* bar = healthbar.Get())
        bar->ResetHP(1);
    // The raised order from the defeat stays until the freeze ends, while the backdrop is fading
    // out.
    if (view)
        view->SetSortingOrder(DEFEAT_SORTING_ORDER);

    auto fadeOut = [](Engine::SpriteRenderer* sprite, float delay,
                      std::shared_ptr<Easing::IEasingCoroutine>& fade) {
        if (!sprite)
            return;
        // Defeat uses the same handle for its fade in, so stopping it keeps two fades from setting
        // the alpha of one sprite at once.
        Easing::EasingExtensions::StopIfExists(fade);
        fade = Easing::EasingExtensions::DoAlpha(*sprite, 0, REVIVE_FADE_DURATION, delay);
        // The callback holds a checked reference instead of the sprite pointer, because the object
        // may be destroyed before the fade ends.
        Engine::Ref<Engine::GameObject> object = &sprite->gameObject();
        fade->SetUnscaledTime(true)->SetOnFinish([object] {
            if (Engine::GameObject* faded = object.Get())
                faded->SetActive(false);
        });
    };
    fadeOut(reviveBackgroundSpriteRenderer.Get(), reviveBackgroundHideDelay, backgroundFade);
    fadeOut(reviveBottomSpriteRenderer.Get(), reviveBottomHideDelay, bottomFade);

    PlaySound(REVIVE_HASH);
    // A revive inside the defeat's half second takes the defeat back: it is never announced.
    deathAnnouncement.Stop();
    // An older timer left running would clear invincible in the middle of the new protection.
    reviveTimers.Stop();
    reviveTimers = StartRoutine(ReviveTimers());
}

Engine::Routine PlayerBehavior::ReviveTimers() {
    co_await Engine::WaitSeconds(REVIVE_FREEZE_DURATION);
    isMovingAlowed = true;
    if (ICharacterBehavior* view = Character())
        view->SetSortingOrder(0);
    // Only the remainder is waited for, so the protection is measured from the revive itself: a
    // freeze of 1 second and a protection of 3 would give waits of 1 and 2.
    co_await Engine::WaitSeconds(REVIVE_INVINCIBLE_DURATION - REVIVE_FREEZE_DURATION);
    invincible = false;
}

bool PlayerBehavior::IsPostHitInvulnerable() const {
    return Engine::Time::timeAsDouble() < postHitInvulnUntil;
}

void PlayerBehavior::BeginPostHitInvuln() {
    // The minimum applies even when postHitInvulnDuration is 0 or negative, so a hit is followed
    // by at least that much protection.
    postHitInvulnUntil = Engine::Time::timeAsDouble() + std::max(MIN_POST_HIT_INVULN, postHitInvulnDuration);
}

void PlayerBehavior::PlaySound(int32_t hash) const {
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(hash, 1, 1);
}

} // namespace Quellhorn::Core
