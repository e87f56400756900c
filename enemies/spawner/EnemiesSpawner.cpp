/*
 * Keeps the list of live enemies of a run and acts on it. Waves, rushes and single calls place
 * pooled copies, while bosses are instantiated fresh. Init has to come before the first pooled
 * placement, because it fills the catalogue map that TakeFromPool reads. Track hooks a placed
 * enemy's events and lists it; its death or hide returns through a handler that unhooks and
 * unlists it, leaving the copy ready for another placement. The nearest-enemy and radius queries,
 * the area kills and the per-frame teleport all work on that same list.
 */
#include "enemies/spawner/EnemiesSpawner.h"

#include "abilities/AbilityManager.h"
#include "core/pool/PoolComponent.h"
#include "core/save/ISaveManager.h"
#include "core/ui/ScalingLabelBehavior.h"
#include "enemies/bosses/BossfightDatabase.h"
#include "enemies/enemy/EnemiesDatabase.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemyListener.h"
#include "enemies/waves/RushSpawn.h"
#include "enemies/waves/WaveOverride.h"
#include "enemies/waves/WaveTrack.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelinePlayer.h"
#include "meta/session/TalentPointUtility.h"
#include "run/camera/CameraManager.h"
#include "run/drops/DropManager.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageData.h"
#include "run/stage/StageSave.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quellhorn::Core::Enemy {

using Engine::Vector2;
using Engine::Vector3;

namespace {

// Set in OnCreate and given up in OnDestroy; Instance reads it through Get, so callers have to
// expect null outside a run scene.
Engine::Ref<EnemiesSpawner> current;

Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] { current.Reset(); }};

// Below this length a direction is taken as none at all.
constexpr float MIN_DIRECTION = 0.00001f;
// Past this many enemies in one wave call, placements are pushed out with the square root of the
// live count, so a crowd does not land on top of itself.
constexpr int CROWDED_WAVE = 100;
constexpr float CROWD_PUSH = 0.1f;
// Circular placements: the view's half diagonal times this, plus up to SPAWN_JITTER.
constexpr float CIRCLE_RADIUS_FACTOR = 1.05f;
constexpr float SPAWN_JITTER = 0.2f;
// Placements outside the view lie this far beyond its edge, plus up to SPAWN_JITTER.
constexpr float OUTSIDE_PADDING = 0.5f;
// Enemies per stride step of the teleport, and the largest stride.
constexpr int TELEPORT_STRIDE_DIVISOR = 20;
constexpr int TELEPORT_MAX_STRIDE = 100;
// The teleport aims within this many degrees either side of the hero's look.
constexpr int TELEPORT_SPREAD_DEGREES = 45;
// Drops fall within this radius of the enemy, a boss's rewards within this one.
constexpr float DROP_SCATTER = 0.2f;
constexpr float BOSS_DROP_SCATTER = 1;
// Room made in each new enemy copy's event lists: a death is heard by the spawner, a wave's
// listener, the hero while the enemy touches him and a ray that follows it; a hide by the
// spawner and a rush's listener. Made with the copy, so that its first waves don't grow them in
// play.
constexpr int DIED_HANDLERS = 4;
constexpr int HIDDEN_HANDLERS = 2;

std::string PoolName(EnemyType type) {
    return "Enemy " + std::string(EnemyTypeName(type));
}

void PrepareCopy(EnemyBehavior& enemy) {
    enemy.onEnemyDied.Reserve(DIED_HANDLERS);
    enemy.onEnemyHidden.Reserve(HIDDEN_HANDLERS);
}

// Without a hero the origin stands in, so circular waves are then laid out around the world's
// centre.
Vector3 PlayerPosition() {
    PlayerBehavior* player = PlayerBehavior::Player();
    return player ? player->transform().position() : Vector3::Zero();
}

} // namespace

EnemiesSpawner::EnemiesSpawner() = default;
EnemiesSpawner::~EnemiesSpawner() = default;

EnemiesSpawner* EnemiesSpawner::Instance() {
    return current.Get();
}

void EnemiesSpawner::OnCreate() {
    current = this;
}

void EnemiesSpawner::OnDestroy() {
    // The enemies die with the scene too, but in no known order: none may call back in here.
    for (const Entry& entry : enemies)
        if (EnemyBehavior* enemy = entry.ref.Get()) {
            enemy->onEnemyDied.Remove(this, &EnemiesSpawner::OnEnemyDied);
            enemy->onEnemyHidden.Remove(this, &EnemiesSpawner::OnEnemyHidden);
            enemy->onEnemyDied.Remove(this, &EnemiesSpawner::OnBossDied);
        }
    enemies.clear();
    // A different spawner may already have taken the role in its own OnCreate; the check keeps
    // this one from clearing it.
    if (current == this)
        current.Reset();
}

void EnemiesSpawner::Init(Engine::TimelinePlayer* director) {
    if (database)
        enemyDataDictionary = database->GetEnemyDataDictionary();
    else
        Engine::Log::Error("The enemies spawner has no enemies catalogue; no enemy can be placed.");
    if (Save::ISaveManager* saves = GameController::SaveManager())
        stageSave = saves->GetSave<StageSave>(StageSave::SAVE_NAME);
    // A blank record stands in when no save is at hand, so the reads of stageSave further down
    // need no null check.
    if (!stageSave)
        stageSave = std::make_shared<StageSave>();

    std::map<EnemyType, int> estimates;
    std::vector<EnemyType> trackTypes;
    Engine::TimelineAsset* timeline = director && director->asset() ? director->asset().get() : nullptr;
    if (timeline) {
        const StageData* stage = StageController::Stage();
        // Has to come before the track loop, which leaves out clips whose refused flag is set when
        // it sizes the pools.
        RefuseUnplayableClips(*timeline,
                              stage && !stage->timeline.empty() ? stage->timeline : timeline->name);
        for (Engine::TimelineTrack& track : timeline->tracks) {
            auto* waveTrack = dynamic_cast<WaveTrack*>(track.record.get());
            if (!waveTrack)
                continue;
            const EnemyType type = waveTrack->enemyType;
            if (std::find(trackTypes.begin(), trackTypes.end(), type) == trackTypes.end())
                trackTypes.push_back(type);
            for (const Engine::TimelineClip& clip : track.clips)
                if (auto* wave = dynamic_cast<WaveAsset*>(clip.record.get()); wave && !wave->refused) {
                    // A kind's pool is sized by its largest single clip, not by the sum: clips
                    // estimated at 30 and 50 enemies give 50.
                    const int estimate = wave->EnemiesCount(clip.duration);
                    auto [slot, added] = estimates.try_emplace(type, estimate);
                    if (!added)
                        slot->second = std::max(slot->second, estimate);
                }
        }
    }
    // Reported once per kind and then passed over: MakePool returns null for these kinds below,
    // and a later spawn of one places nobody.
    for (EnemyType type : trackTypes)
        if (!enemyDataDictionary.contains(type))
            Engine::Log::Error(
                "{}: a wave track brings enemy kind {} ({}), which the enemies catalogue lacks; "
                "its waves bring nobody",
                timeline ? timeline->name : std::string(), static_cast<int>(type),
                EnemyTypeName(type).empty() ? "unnamed" : EnemyTypeName(type));
    // A negative estimate gives a pool of one copy, and a large one is cut to MAX_POOL_SIZE: 40
    // stays 40, 250 becomes 100.
    for (const auto& [type, estimate] : estimates)
        if (!enemyPools.contains(type))
            MakePool(type, estimate < 0 ? 1 : std::min(estimate, MAX_POOL_SIZE));
    // Picks up kinds whose tracks gave no estimate, for instance because all their clips were
    // refused. One copy is enough to have the pool exist; it grows on demand.
    for (EnemyType type : trackTypes)
        if (!enemyPools.contains(type))
            MakePool(type, 1);

    // A resumed run carries on from the saved count. The resetAbilities flag marks a fresh start,
    // which begins at zero.
    enemiesDiedCounter = stageSave->resetAbilities ? 0 : stageSave->enemiesKilled;
    if (UI::ScalingLabelBehavior* label = enemiesDiedLabel.Get())
        label->SetAmount(enemiesDiedCounter);
}

// Returns null, storing nothing, when the catalogue lacks the kind or its template name leads to
// no template; the next request then tries again. An existing pool of the kind would be replaced
// and destroyed, so callers first check that there is none.
Pool::PoolComponent<EnemyBehavior>* EnemiesSpawner::MakePool(EnemyType type, int size) {
    auto data = enemyDataDictionary.find(type);
    if (data == enemyDataDictionary.end())
        return nullptr;
    Engine::Template source = Engine::Template::Named(data->second->templateName);
    if (source.empty())
        return nullptr;
    auto pool = std::make_unique<Pool::PoolComponent<EnemyBehavior>>(PoolName(type), source, size);
    pool->SetPrepare(PrepareCopy);
    pool->SetGrowth(POOL_GROWTH);
    return enemyPools.insert_or_assign(type, std::move(pool)).first->second.get();
}

Pool::PoolComponent<EnemyBehavior>* EnemiesSpawner::GetPool(EnemyType type) const {
    auto found = enemyPools.find(type);
    return found == enemyPools.end() ? nullptr : found->second.get();
}

EnemyBehavior* EnemiesSpawner::EnemyAt(int index) const {
    if (index < 0 || index >= AliveCount())
        return nullptr;
    return enemies[static_cast<size_t>(index)].ref.Get();
}

// Sets `data` just on the path that hands out a pooled copy; on the early null returns it is left
// as the caller had it. A kind that the timeline did not name gets its pool here, at its first
// request.
EnemyBehavior* EnemiesSpawner::TakeFromPool(EnemyType type, const EnemyData*& data) {
    auto found = enemyDataDictionary.find(type);
    if (found == enemyDataDictionary.end())
        return nullptr;
    Pool::PoolComponent<EnemyBehavior>* pool = GetPool(type);
    if (!pool)
        pool = MakePool(type, ON_DEMAND_POOL_SIZE);
    if (!pool)
        return nullptr;
    data = found->second;
    return pool->GetEntity();
}

// Takes `point` as given, with no check against the field's limits; that is left to the caller.
EnemyBehavior* EnemiesSpawner::Spawn(EnemyType type, Vector2 point, EnemyListener* listener) {
    if (AliveCount() >= enemiesCap)
        return nullptr;
    const EnemyData* data = nullptr;
    EnemyBehavior* enemy = TakeFromPool(type, data);
    if (!enemy)
        return nullptr;
    enemy->SetData(data);
    // A pooled copy may still hold the override of the wave it last served, so a single spawn
    // clears it explicitly.
    enemy->SetWaveOverride(nullptr);
    enemy->transform().SetPosition({point.x, point.y, 0});
    Track(*enemy, listener, false);
    return enemy;
}

// The cap is tested again before each placement, so a wave of 50 asked for with 2990 alive and a
// cap of 3000 places 10 and returns 10. A null from the pool ends the wave, with the enemies
// placed so far kept and counted.
int EnemiesSpawner::Spawn(EnemyType type, std::shared_ptr<const WaveOverride> waveOverride,
                          bool circularSpawn, int amount, EnemyListener* listener) {
    int placed = 0;
    for (int i = 0; i < amount && AliveCount() < enemiesCap; ++i) {
        const EnemyData* data = nullptr;
        EnemyBehavior* enemy = TakeFromPool(type, data);
        if (!enemy)
            break;
        enemy->SetData(data);
        enemy->SetWaveOverride(waveOverride);
        enemy->transform().SetPosition(FindWavePosition(circularSpawn, amount));
        Track(*enemy, listener, false);
        ++placed;
    }
    return placed;
}

// Tries POSITION_TRIES random places, then points on the line between the last try and the hero,
// then the fallback, which is used without another check. `amount` is the size of the whole wave
// call, not what is left of it, and decides just whether the crowd push applies.
Vector3 EnemiesSpawner::FindWavePosition(bool circularSpawn, int amount) const {
    const Vector3 player = PlayerPosition();
    Vector3 candidate = player;
    for (int attempt = 0; attempt < POSITION_TRIES; ++attempt) {
        // AliveCount rises as the wave is placed, so later enemies of a crowded wave land farther
        // out. In a wave of 400, an enemy placed with 225 alive is pushed by sqrt(225) * 0.1 = 1.5
        // units; in a wave of 100 or fewer the push is zero.
        const float extra =
            amount <= CROWDED_WAVE ? 0 : std::sqrt(static_cast<float>(AliveCount())) * CROWD_PUSH;
        if (circularSpawn) {
            // Dropping z from a point on the sphere leaves a vector shorter than one, so it is
            // scaled back to length one; otherwise many enemies would land inside the view instead
            // of on the circle.
            const Vector3 sphere = Engine::Random::OnUnitSphere();
            Vector2 direction{sphere.x, sphere.y};
            const float length = direction.Magnitude();
            direction = length < MIN_DIRECTION ? Vector2::Zero() : direction * (1 / length);
            const float halfHeight = CameraManager::HalfHeight();
            const float halfWidth = CameraManager::HalfWidth();
            // Starting from the half diagonal puts the circle beyond the view's corners as well as
            // its sides. With a half height of 3 and a half width of 4 the diagonal is 5, giving a
            // radius of 5.25 to 5.45 before any crowd push.
            const float radius =
                extra + CIRCLE_RADIUS_FACTOR * std::sqrt(halfHeight * halfHeight + halfWidth * halfWidth) +
                Engine::Random::Value() * SPAWN_JITTER;
            candidate = {player.x + direction.x * radius, player.y + direction.y * radius, player.z};
        } else {
            // The padding's draw comes before the draws of the edge and the place along it.
            const float padding = extra + Engine::Random::Value() * SPAWN_JITTER + OUTSIDE_PADDING;
            const Vector2 outside = CameraManager::GetRandomPointOutsideCamera(padding);
            candidate = {outside.x, outside.y, 0};
        }
        if (IsPositionAllowed(candidate, true))
            return candidate;
    }
    // The factor falls from 0.9 to 0.1 as `step` goes from 1 to 9, so the first point tested lies
    // nine tenths of the way to the hero and the last one tenth. The first allowed point wins,
    // even if it is inside the view.
    for (int step = 1; step < POSITION_TRIES; ++step) {
        const Vector3 closer =
            candidate + (player - candidate) * (1 - step / static_cast<float>(POSITION_TRIES));
        if (IsPositionAllowed(closer, true))
            return closer;
    }
    const Vector2 border = GetFallbackPosition();
    return {border.x, border.y, 0};
}

bool EnemiesSpawner::IsPositionAllowed(Vector2 point, bool withFence) const {
    StageFieldManager* field = StageController::FieldManager();
    // A run without a field manager has no limits to keep to.
    return !field || field->ValidatePosition(point, 0, withFence);
}

Vector2 EnemiesSpawner::GetFallbackPosition() const {
    StageFieldManager* field = StageController::FieldManager();
    return field ? field->GetRandomPositionOnBorder() : Vector2::Zero();
}

// Each rusher draws its own direction and lane from `rushData`, so one call can send enemies from
// several sides. The unnamed flag has no effect here, and the places are not checked against the
// field's limits.
int EnemiesSpawner::SpawnRush(EnemyType type, const RushSpawn& rushData,
                              std::shared_ptr<const WaveOverride> waveOverride, bool, int amount,
                              EnemyListener* listener) {
    int placed = 0;
    for (int i = 0; i < amount && AliveCount() < enemiesCap; ++i) {
        Vector2 direction;
        float lane = 0;
        rushData.GetSpawnData(direction, lane);
        const Vector2 corner = GetRushCorner(direction);
        const Vector2 camera = CameraManager::Position();
        // Projects the corner onto the line through the camera along `direction`, giving the point
        // on that line level with the view's rear corner. With the camera at the origin, a half
        // width of 8 and direction (1, 0), the corner's x is -8, the dot product is -8 and the
        // middle is (-8, 0).
        const Vector2 middle = camera + direction * Vector2::Dot(direction, corner - camera);
        const EnemyData* data = nullptr;
        EnemyBehavior* enemy = TakeFromPool(type, data);
        if (!enemy)
            break;
        enemy->SetData(data);
        enemy->SetWaveOverride(waveOverride);
        enemy->SetRushDirection(direction);
        const Vector2 across{direction.y, -direction.x};
        // `across` is the direction turned by a right angle, so `lane` shifts the rusher sideways
        // in parts of the view's bigger side. The last term sets it back by a random distance, so
        // that a rush does not start as one straight row.
        const Vector2 place =
            middle + across * (CameraManager::BiggerSide() * lane) - direction * Engine::Random::Value();
        enemy->transform().SetPosition({place.x, place.y, 0});
        Track(*enemy, listener, true);
        ++placed;
    }
    return placed;
}

// Picks the bounds opposite to the direction of travel. A zero component falls to the right or top
// bound, which does no harm in SpawnRush: the dot product cancels that axis.
Vector2 EnemiesSpawner::GetRushCorner(Vector2 direction) const {
    return {direction.x > 0 ? CameraManager::LeftBound() : CameraManager::RightBound(),
            direction.y > 0 ? CameraManager::BottomBound() : CameraManager::TopBound()};
}

// Handlers go on before Play, the spawner's ahead of the listener's, so a wave's listener hears of
// a death once the list is already up to date. Every call has to be matched by one removal of the
// handlers, or a reused copy would report its next death twice.
void EnemiesSpawner::Track(EnemyBehavior& enemy, EnemyListener* listener, bool rush) {
    enemy.onEnemyDied.Add(this, &EnemiesSpawner::OnEnemyDied);
    // Only rushers hide themselves, but an enemy hidden by anyone else must not stay listed.
    enemy.onEnemyHidden.Add(this, &EnemiesSpawner::OnEnemyHidden);
    if (listener)
        listener->Listen(enemy, rush);
    enemy.Play();
    List(enemy);
}

// The slot kept in the enemy may be out of date after it has left the list, so it counts just when
// it is in range and the entry there holds this same enemy. `raw` serves for this comparison and
// is not dereferenced.
size_t EnemiesSpawner::SlotOf(const EnemyBehavior& enemy) const {
    const size_t slot = enemy.SpawnerSlot;
    return slot < enemies.size() && enemies[slot].raw == &enemy ? slot : NotListed;
}

void EnemiesSpawner::List(EnemyBehavior& enemy) {
    enemy.SpawnerSlot = enemies.size();
    enemies.push_back({Engine::Ref<EnemyBehavior>(&enemy), &enemy});
}

// Works for an enemy that is already off the list too: the handlers go and the missing slot is
// passed over.
void EnemiesSpawner::Untrack(EnemyBehavior& enemy) {
    enemy.onEnemyDied.Remove(this, &EnemiesSpawner::OnEnemyDied);
    enemy.onEnemyHidden.Remove(this, &EnemiesSpawner::OnEnemyHidden);
    if (const size_t slot = SlotOf(enemy); slot != NotListed)
        RemoveAt(slot);
}

// Fills the gap with the last entry, so a removal costs the same at any list size. Removing index
// 1 of 5 moves entry 4 to index 1 and updates that enemy's SpawnerSlot to 1. Loops that remove
// while going forward must look at the same index again.
void EnemiesSpawner::RemoveAt(size_t index) {
    // A destroyed enemy has no place to keep.
    if (index + 1 != enemies.size()) {
        enemies[index] = std::move(enemies.back());
        if (EnemyBehavior* moved = enemies[index].ref.Get())
            moved->SpawnerSlot = index;
    }
    enemies.pop_back();
}

void EnemiesSpawner::OnEnemyDied(EnemyBehavior& enemy) {
    // Unlisting comes first, so the drops and the counter are handled with the enemy already gone
    // from AliveCount.
    Untrack(enemy);
    RollDrops(enemy.GetDropData(), enemy.transform().position());
    CountKills(1);
}

void EnemiesSpawner::OnEnemyHidden(EnemyBehavior& enemy) {
    Untrack(enemy);
}

// Bosses bypass both the pools and the live cap: they are made even when enemiesCap is reached,
// though they count toward it afterwards. Only the death event is hooked, so a boss that is hidden
// stays listed.
EnemyBehavior* EnemiesSpawner::SpawnBoss(BossType bossType, Vector2 point, EnemyListener* onBossDied) {
    const BossfightData* data = GetBossData(bossType);
    if (!data || !data->CanFight()) {
        Engine::Log::Error("The boss catalogue has no boss object for boss type {}; no boss is made",
                           static_cast<int>(bossType));
        return nullptr;
    }
    Engine::GameObject* made =
        Engine::Instantiate(Engine::Template::Named(data->bossTemplate), Vector3(point.x, point.y, 0));
    EnemyBehavior* boss = made ? made->GetComponent<EnemyBehavior>() : nullptr;
    if (!boss) {
        Engine::Log::Error("The boss object '{}' carries no enemy behaviour; no boss is made",
                           data->bossTemplate);
        // The object was already placed in the scene, so it has to be destroyed or it would stay
        // there with nothing tracking it.
        if (made)
            Engine::Destroy(*made);
        return nullptr;
    }
    boss->IsBoss = true;
    boss->Play();
    boss->onEnemyDied.Add(this, &EnemiesSpawner::OnBossDied);
    if (onBossDied)
        onBossDied->Listen(*boss, false);
    List(*boss);
    return boss;
}

const BossfightData* EnemiesSpawner::GetBossData(BossType bossType) const {
    return bossfightDatabase ? bossfightDatabase->GetBossfight(bossType) : nullptr;
}

// Points and the kill count are given even in a run without a drop manager; just the dropped items
// depend on it. The chest also needs the boss's own flag and at least one ability left to offer,
// while magnet and food drop unconditionally.
void EnemiesSpawner::OnBossDied(EnemyBehavior& boss) {
    boss.onEnemyDied.Remove(this, &EnemiesSpawner::OnBossDied);
    if (const size_t slot = SlotOf(boss); slot != NotListed)
        RemoveAt(slot);
    Meta::Session::TalentPointUtility::AwardBossKillPoints();
    const Vector3 position = boss.transform().position();
    if (DropManager* dropManager = StageController::DropManager()) {
        auto drop = [&](Drop::DropType type) {
            const Vector2 scatter = Engine::Random::InsideUnitCircle() * BOSS_DROP_SCATTER;
            dropManager->Drop(type, position + Vector3(scatter.x, scatter.y, 0));
        };
        const Abilities::AbilityManager* abilities = StageController::AbilityManager();
        if (boss.ShouldSpawnChestOnDeath && abilities && abilities->HasAvailableAbilities())
            drop(Drop::DropType::Chest);
        drop(Drop::DropType::Magnet);
        drop(Drop::DropType::Food);
    }
    CountKills(1);
}

void EnemiesSpawner::RollDrops(const std::vector<EnemyDropData>& drops, Vector3 position) const {
    DropManager* dropManager = StageController::DropManager();
    for (const EnemyDropData& drop : drops) {
        // A roll of exactly 0 would satisfy `chance >= roll` for a chance of 0, so such entries
        // are skipped before the roll.
        if (drop.chance == 0)
            continue;
        // Chances are percentages: with a chance of 25, a roll of 25 or less wins. Each entry
        // rolls on its own, so one enemy can drop several things. The cooldown is asked about
        // after a winning roll, not for losing ones.
        const float roll = Engine::Random::Value() * 100;
        if (!(drop.chance >= roll) || !dropManager || !dropManager->CheckDropCooldown(drop.dropType))
            continue;
        const Vector2 scatter = Engine::Random::InsideUnitCircle() * DROP_SCATTER;
        dropManager->Drop(drop.dropType, position + Vector3(scatter.x, scatter.y, 0));
    }
}

// Changes the counter, the save record and the label together, so that the three agree; kills
// should be added through here rather than on the field.
void EnemiesSpawner::CountKills(int kills) {
    enemiesDiedCounter += kills;
    if (stageSave)
        stageSave->enemiesKilled = enemiesDiedCounter;
    if (UI::ScalingLabelBehavior* label = enemiesDiedLabel.Get())
        label->SetAmount(enemiesDiedCounter);
}

void EnemiesSpawner::OnUpdate() {
    TeleportStep();
}

// Looks at a share of the list each frame and moves enemies that are both far from the hero and
// behind him. It does nothing during a boss fight, with no hero, or when more than
// enemiesTeleportCap enemies are alive.
void EnemiesSpawner::TeleportStep() {
    const int count = AliveCount();
    PlayerBehavior* player = PlayerBehavior::Player();
    if (!isOffscreenTeleportEnabled || IsBossfightActive || count > enemiesTeleportCap || count == 0 ||
        !player)
        return;
    const float halfWidth = CameraManager::HalfWidth();
    const float halfHeight = CameraManager::HalfHeight();
    // The multiplier applies to the square, so the distance itself grows by its root. With half
    // sizes of 8 and 6 and the default 1.3, this is 130, a distance of about 11.4 units, which is
    // also how far ahead a moved enemy is put.
    const float distanceSqr = diagonalDistanceMultiplier * (halfWidth * halfWidth + halfHeight * halfHeight);
    const float distance = std::sqrt(distanceSqr);
    // With 200 enemies the stride is 10, so a frame looks at 20 of them and ten frames cover the
    // list. With fewer than 20 the division gives 0, and the lower bound of 1 keeps the modulo
    // below valid.
    const int stride = std::max(1, std::min(count / TELEPORT_STRIDE_DIVISOR, TELEPORT_MAX_STRIDE));
    const Vector3 origin = player->transform().position();
    const Vector2 look = player->LookDirection();
    // The default 0.8 gives -0.2, so an enemy counts as behind from about 102 degrees off the
    // hero's look. If the look is zero, the dot product is 0 and nobody is moved.
    const float cone = teleportConeSize - 1;
    for (size_t i = static_cast<size_t>(Engine::Time::frameCount() % stride); i < enemies.size();
         i += static_cast<size_t>(stride)) {
        EnemyBehavior* enemy = enemies[i].ref.Get();
        if (!enemy || enemy->IsRushing ||
            (enemy->WaveOverride && enemy->WaveOverride->DisableOffscreenTeleport()))
            continue;
        const Vector3 offset = enemy->transform().position() - origin;
        if (!(offset.SqrMagnitude() > distanceSqr))
            continue;
        Vector2 flat{offset.x, offset.y};
        const float length = flat.Magnitude();
        flat = length < MIN_DIRECTION ? Vector2::Zero() : flat * (1 / length);
        if (!(Vector2::Dot(flat, look) < cone))
            continue;
        // The integer range leaves out its upper end, as the index pick in GetRandomVisibleEnemy
        // also relies on, so the angle runs from -45 to 44 whole degrees.
        const float angle =
            static_cast<float>(Engine::Random::Range(-TELEPORT_SPREAD_DEGREES, TELEPORT_SPREAD_DEGREES)) *
            Engine::Deg2Rad;
        const Vector2 ahead{look.x * std::cos(angle) - look.y * std::sin(angle),
                            look.x * std::sin(angle) + look.y * std::cos(angle)};
        const Vector3 target = origin + Vector3(ahead.x, ahead.y, 0) * distance;
        // A refused target leaves the enemy where it is; a later pass over its slot draws a new
        // angle. The arena fence is not considered here.
        if (IsPositionAllowed(target, false))
            enemy->transform().SetPosition(target);
    }
}

// Also clears entries whose object is gone, so it can shorten and reorder the list; do not call it
// while going through the list by index. Squared distances are compared, which gives the same
// order without a root.
EnemyBehavior* EnemiesSpawner::GetClosestEnemy(Vector2 point) {
    EnemyBehavior* closest = nullptr;
    float best = 0;
    for (size_t i = 0; i < enemies.size();) {
        EnemyBehavior* enemy = enemies[i].ref.Get();
        if (!enemy) {
            // The last entry moves into this place and is looked at next.
            RemoveAt(i);
            continue;
        }
        const Vector3 position = enemy->transform().position();
        const float distance = (Vector2{position.x, position.y} - point).SqrMagnitude();
        if (!closest || distance < best) {
            closest = enemy;
            best = distance;
        }
        ++i;
    }
    return closest;
}

EnemyBehavior* EnemiesSpawner::GetRandomVisibleEnemy() {
    if (enemies.empty())
        return nullptr;
    // Random picks keep the choice varied, but can miss when few enemies are in view: with one
    // visible among 100, ten tries find it about one time in ten. The scan afterwards makes sure
    // it is found, at the price of favouring entries early in the list.
    for (int attempt = 0; attempt < POSITION_TRIES; ++attempt) {
        EnemyBehavior* enemy = enemies[static_cast<size_t>(Engine::Random::Range(0, AliveCount()))].ref.Get();
        if (enemy && enemy->IsVisible())
            return enemy;
    }
    for (const Entry& entry : enemies)
        if (EnemyBehavior* enemy = entry.ref.Get(); enemy && enemy->IsVisible())
            return enemy;
    return nullptr;
}

// Enemies exactly on the edge are included. Destroyed entries are skipped but left in the list, so
// this query does not change it.
std::vector<EnemyBehavior*> EnemiesSpawner::GetEnemiesInRadius(Vector2 point, float radius) {
    std::vector<EnemyBehavior*> found;
    const float radiusSqr = radius * radius;
    for (const Entry& entry : enemies) {
        EnemyBehavior* enemy = entry.ref.Get();
        if (!enemy)
            continue;
        const Vector3 position = enemy->transform().position();
        if ((Vector2{position.x, position.y} - point).SqrMagnitude() <= radiusSqr)
            found.push_back(enemy);
    }
    return found;
}

void EnemiesSpawner::KillEveryEnemy() {
    // Death handlers may ask for new enemies; those join a fresh list and stay alive.
    std::vector<Entry> doomed = std::move(enemies);
    // A moved-from vector is valid but its content is unspecified; clearing it guarantees the
    // empty list that new enemies join.
    enemies.clear();
    int killed = 0;
    for (const Entry& entry : doomed) {
        EnemyBehavior* enemy = entry.ref.Get();
        if (!enemy)
            continue;
        // With the handlers gone, Kill does not reach OnEnemyDied, so nothing drops and the kill
        // is counted once, below. Listeners of waves remain subscribed. With 12 enemies and a
        // boss, the boss adds 1 through OnBossDied and the final call adds 12.
        enemy->onEnemyDied.Remove(this, &EnemiesSpawner::OnEnemyDied);
        enemy->onEnemyHidden.Remove(this, &EnemiesSpawner::OnEnemyHidden);
        // A boss still pays its rewards and counts itself through its own death handler.
        const bool boss = enemy->IsBoss;
        enemy->Kill();
        if (!boss)
            ++killed;
    }
    CountKills(killed);
}

// Works on a copy of the references, because each death swaps entries around in the list and would
// make a direct loop skip some. Enemies that death handlers add meanwhile are not in the copy.
void EnemiesSpawner::DealDamageToAllEnemies(float damage) {
    std::vector<Engine::Ref<EnemyBehavior>> targets;
    targets.reserve(enemies.size());
    for (const Entry& entry : enemies)
        targets.push_back(entry.ref);
    int killed = 0;
    for (const Engine::Ref<EnemyBehavior>& target : targets) {
        EnemyBehavior* enemy = target.Get();
        // Bosses carry no catalogue entry; an enemy that already left (a death handler of an
        // earlier hit may have killed it) is not hit twice.
        if (!enemy || !enemy->Data || SlotOf(*enemy) == NotListed)
            continue;
        // Damage equal to the remaining health kills: 10 damage takes an enemy with 10 HP down
        // this path, one with 11 is left to TakeDamage.
        if (enemy->HP <= damage) {
            // The drops are rolled before the kill, which clears the wave's drop override.
            RollDrops(enemy->GetDropData(), enemy->transform().position());
            // Unhooks the spawner before the kill; otherwise OnEnemyDied would roll the drops and
            // count this death a second time.
            Untrack(*enemy);
            enemy->Kill();
            ++killed;
        } else {
            enemy->TakeDamage(damage);
        }
    }
    if (killed > 0)
        CountKills(killed);
}

} // namespace Quellhorn::Core::Enemy
