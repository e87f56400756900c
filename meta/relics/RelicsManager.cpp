/*
 * Grants relics to the current run and turns the held ones into multipliers and bonuses. The held
 * ids live in the session manager's run record, not here; Current joins them with the database and
 * caches a count and a magnitude sum for each effect. A grant goes to the run record first, then
 * to the codex, then to the player. Without a session, a record or a database, grants fail and the
 * multipliers stay at 1.
 */
#include "meta/relics/RelicsManager.h"

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/StartupHooks.h"
#include "meta/records/CodexSave.h"
#include "meta/records/RunSessionSave.h"
#include "meta/session/GameSessionManager.h"
#include "run/player/PlayerBehavior.h"

#include <algorithm>

namespace Quellhorn::Meta::Relics {

namespace {

Engine::Ref<RelicsManager> instance;

Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] { instance.Reset(); }};

constexpr const char* GLASS_SOUL_ID = "glass_soul";
constexpr float GLASS_SOUL_DEFAULT = 0.4f;

Records::RunSessionSave* RunRecord() {
    Session::GameSessionManager* session = Session::GameSessionManager::Instance();
    return session ? session->RunSession() : nullptr;
}

size_t Index(RelicEffectType type) {
    return static_cast<size_t>(type);
}

} // namespace

RelicsManager* RelicsManager::Instance() {
    return instance.Get();
}

void RelicsManager::OnCreate() {
    // A second manager destroys its own object and leaves before it builds a database.
    if (instance && instance.Get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::KeepAcrossSceneLoads(gameObject());
    // A database that is already set is kept; the defaults only fill the gap.
    if (!database) {
        database = std::make_shared<RelicsDatabase>();
        database->SetupDefaultRelics();
    }
}

void RelicsManager::OnDestroy() {
    // A rejected duplicate is destroyed too, and it must not clear the reference to the live
    // manager.
    if (instance.Get() == this)
        instance.Reset();
}

const RelicData* RelicsManager::GetRelicById(std::string_view relicId) const {
    return database ? database->GetById(relicId) : nullptr;
}

const std::vector<std::string>* RelicsManager::HeldIds() const {
    const Records::RunSessionSave* record = RunRecord();
    return record ? &record->ActiveRelicIds() : nullptr;
}

// Sums again only when the held ids differ from the ids last summed. A relic edited in the
// database therefore shows up only after the held list changes.
const RelicsManager::Totals& RelicsManager::Current() const {
    static const Totals NONE{};
    const std::vector<std::string>* held = HeldIds();
    if (!held || !database)
        return NONE;
    if (*held != summedIds) {
        summedIds = *held;
        totals = {};
        for (const std::string& id : summedIds) {
            const RelicData* relic = database->GetById(id);
            // An id the database does not know gets EFFECT_COUNT, which the next check skips. The
            // same check keeps an out-of-range effect from indexing past the arrays.
            const size_t index = relic ? Index(relic->EffectType()) : EFFECT_COUNT;
            if (index >= EFFECT_COUNT)
                continue;
            ++totals.counts[index];
            // A magnitude of 0 or less means "use the default". Such relics are only tallied here,
            // because the default arrives later as an argument of SumMagnitude.
            if (relic->Magnitude() > 0)
                totals.magnitudes[index] += relic->Magnitude();
            else
                ++totals.unset[index];
        }
    }
    return totals;
}

// Makes one draw per call and fails if the drawn relic is already held. With a daily seed of 500
// and two relics held the draw is seeded with 502, so the same list size gives the same draw. A
// daily seed of 0 uses the clock instead.
bool RelicsManager::TryGrantRandomRelic() {
    Session::GameSessionManager* session = Session::GameSessionManager::Instance();
    const std::vector<std::string>* held = HeldIds();
    if (!session || !held || !database || held->size() >= MaxRelicSlots)
        return false;
    // Unsigned, so the sum wraps the same way everywhere.
    const int32_t seed = session->DailySeed() != 0
                             ? static_cast<int32_t>(static_cast<uint32_t>(session->DailySeed()) +
                                                    static_cast<uint32_t>(held->size()))
                             : static_cast<int32_t>(Engine::Clock::TickCountMs());
    Engine::SeededRandom generator(seed);
    return TryGrantRelic(database->GetRandom(generator));
}

bool RelicsManager::TryGrantRelic(const RelicData* relic) {
    Session::GameSessionManager* session = Session::GameSessionManager::Instance();
    Records::RunSessionSave* record = RunRecord();
    // TryAddRelic stands last because it changes the record; a failure in an earlier check leaves
    // the run untouched.
    if (!session || !record || !relic || !record->TryAddRelic(relic->Id(), MaxRelicSlots))
        return false;
    if (Records::CodexSave* codex = session->Codex())
        codex->DiscoverRelic(relic->Id());
    // Runs after the record has changed, so multipliers read during the refresh include the new
    // relic.
    if (Core::PlayerBehavior* player = Core::PlayerBehavior::Player())
        player->RefreshRelicModifiers();
    return true;
}

bool RelicsManager::HasRelic(std::string_view relicId) const {
    const std::vector<std::string>* held = HeldIds();
    return held && std::ranges::find(*held, relicId) != held->end();
}

int RelicsManager::CountEffect(RelicEffectType effectType) const {
    const size_t index = Index(effectType);
    return index < EFFECT_COUNT ? Current().counts[index] : 0;
}

// Adds the set magnitudes and one default for each unset relic. A relic of 0.5 and an unset one
// with a default of 0.4 give 0.9.
float RelicsManager::SumMagnitude(RelicEffectType effectType, float defaultMagnitude) const {
    const size_t index = Index(effectType);
    if (index >= EFFECT_COUNT)
        return 0;
    const Totals& current = Current();
    return current.magnitudes[index] + static_cast<float>(current.unset[index]) * defaultMagnitude;
}

// Relics of one effect add up instead of compounding: two boosts of 0.4 give 1.8, not 1.96.
float RelicsManager::GetDamageMultiplier() const {
    return 1 + SumMagnitude(RelicEffectType::DamageBoost, 0.4f);
}

float RelicsManager::GetBossDamageMultiplier() const {
    return 1 + SumMagnitude(RelicEffectType::BossDamage, 0.5f);
}

float RelicsManager::GetPickupRadiusMultiplier() const {
    return 1 + SumMagnitude(RelicEffectType::PickupRadius, 2);
}

float RelicsManager::GetGoldMultiplier() const {
    return 1 + SumMagnitude(RelicEffectType::GoldBoost, 0.25f);
}

float RelicsManager::GetComboAmplifierBonus() const {
    return SumMagnitude(RelicEffectType::ComboAmplifier, 0.25f);
}

float RelicsManager::GetCooldownMultiplier() const {
    const float s = SumMagnitude(RelicEffectType::CooldownReduction, 0.1f);
    // A reduction of 0.1 gives 0.9. Capping the sum at 1 keeps the multiplier from going below 0.
    return s < 0 ? 1 : 1 - std::min(s, 1.0f);
}

// Glass Soul is listed as a damage boost, so its health cost is found by id and not by effect. It
// multiplies what the penalties leave: a penalty of 0.3 with Glass Soul at 0.4 gives 0.7 * 0.6 =
// 0.42.
float RelicsManager::GetMaxHpMultiplier() const {
    float m = 1 - SumMagnitude(RelicEffectType::MaxHpPenalty, 0.3f);
    if (HasRelic(GLASS_SOUL_ID)) {
        const RelicData* glass = GetRelicById(GLASS_SOUL_ID);
        const float g = glass && glass->Magnitude() > 0 ? glass->Magnitude() : GLASS_SOUL_DEFAULT;
        m *= 1 - g;
    }
    // The floor leaves at least a quarter of the health however many penalties stack, and the
    // ceiling means relics never raise it here.
    return std::clamp(m, 0.25f, 1.0f);
}

// Tells only that such a relic is held; whether its revive is spent is kept in the run record.
bool RelicsManager::HasPhoenixRevive() const {
    return CountEffect(RelicEffectType::PhoenixRevive) > 0;
}

// Counts relics and ignores their magnitudes, so each one adds exactly one slot. GetBonusRerolls
// works the same way.
int RelicsManager::GetPassiveSlotBonus() const {
    return CountEffect(RelicEffectType::ExtraPassiveSlot);
}

int RelicsManager::GetBonusRerolls() const {
    return CountEffect(RelicEffectType::BonusReroll);
}

} // namespace Quellhorn::Meta::Relics
