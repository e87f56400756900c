/*
 * Builds the field for the stage's kind, then one fence per boss type on the timeline, and passes
 * later questions about limits, borders and crossings on to them. Init has to succeed first: until
 * then there is no field, and the queries fall back to false, the origin or the point they were
 * given. The field and the fences hang under one root object, which is replaced as a whole on a
 * second Init. The raised fence is a plain pointer to one of the built fences, so it is let go
 * before that root is destroyed.
 */
#include "run/field/StageFieldManager.h"

#include "enemies/bosses/Boss.h"
#include "enemies/bosses/BossfightDatabase.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/timeline/TimelinePlayer.h"
#include "run/field/BossFenceBehavior.h"
#include "run/field/CorridorFieldBehavior.h"
#include "run/field/EndlessFieldBehavior.h"
#include "run/field/RectFieldBehavior.h"
#include "run/field/StageFieldTemplates.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageData.h"

namespace Quellhorn::Core {

namespace {

Engine::Ref<StageFieldManager> instance;

Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] { instance.Reset(); }};

// The tile and prop templates exist before any run scene names them.
Engine::StartupHook registerTemplates{Engine::StartupPhase::ProcessStart,
                                      [] { StageFieldTemplates::RegisterDefault(); }};

} // namespace

StageFieldManager* StageFieldManager::Instance() {
    return instance.Get();
}

void StageFieldManager::OnCreate() {
    instance = this;
    IStageFieldEdges::SetCurrent(this);
}

void StageFieldManager::OnDestroy() {
    activeFence = nullptr;
    // A newer manager may already have taken the role; resetting without this test would leave
    // that one without its instance.
    if (instance.Get() == this)
        instance.Reset();
}

bool StageFieldManager::Init(const StageData& stageData, Engine::TimelinePlayer* director) {
    field.reset();
    // The fence is taken down while its object still exists, since the fences are children of the
    // root destroyed below.
    RemoveFence();
    // A second set-up starts from bare ground: the objects of the earlier field go with their
    // holder, hidden at once although their destruction waits for the end of the frame.
    if (Engine::GameObject* earlier = fieldRoot.Get()) {
        earlier->SetActive(false);
        Engine::Destroy(*earlier);
    }
    fieldRoot = &Engine::GameObject::Create("Stage Field", transform());
    std::unique_ptr<AbstractFieldBehavior> made;
    switch (stageData.stageType) {
    case StageType::Endless:
        made = std::make_unique<EndlessFieldBehavior>(*fieldRoot);
        break;
    case StageType::VerticalEndless:
        made = std::make_unique<VerticalFieldBehavior>(*fieldRoot);
        break;
    case StageType::HorizontalEndless:
        made = std::make_unique<HorizontalFieldBehavior>(*fieldRoot);
        break;
    case StageType::Rect:
        made = std::make_unique<RectFieldBehavior>(*fieldRoot);
        break;
    default:
        Engine::Log::Error("Stage '{}' can't be played: it has no kind of field {}", stageData.Id(),
                           static_cast<int>(stageData.stageType));
        return false;
    }
    // Handed over before Init, so the field knows the player while it lays its ground. It may
    // still be null here; SetPlayer passes a later one on.
    made->SetPlayer(player.Get());
    if (!made->Init(stageData.stageFieldData, stageData.spawnProp)) {
        Engine::Log::Error("Stage '{}' can't be played: its ground can't be laid", stageData.Id());
        // Takes back whatever was laid before the refusal. The new field is never stored, so
        // Field() stays null.
        made->Clear();
        return false;
    }
    field = std::move(made);
    BuildFences(director);
    return true;
}

void StageFieldManager::BuildFences(Engine::TimelinePlayer* director) {
    fences.clear();
    // A missing director or timeline only means no fences; the field stands and Init still returns
    // true.
    Engine::TimelineAsset* timeline = director && director->asset() ? director->asset().get() : nullptr;
    if (!timeline)
        return;
    for (Enemy::Boss* clip : timeline->RecordsOf<Enemy::BossTrack, Enemy::Boss>()) {
        // One fence serves all fights against a type: clips of types A, B, A build two. A type
        // that failed below isn't in the map, so its next clip tries again and logs again.
        if (fences.contains(clip->bossType))
            continue;
        const Enemy::BossfightData* record =
            bossfightDatabase ? bossfightDatabase->GetBossfight(clip->bossType) : nullptr;
        if (!record) {
            Engine::Log::Error("{}: a boss clip names boss type {}, which the boss catalogue lacks; its "
                               "fights are skipped",
                               timeline->name, static_cast<int>(clip->bossType));
            continue;
        }
        Engine::Template source = Engine::Template::Named(record->fenceTemplate);
        // An unknown template and one without a fence component both end in the error below; only
        // the second has made an object to destroy.
        Engine::GameObject* made =
            source ? Engine::InstantiateLocal(source, &fieldRoot->transform()) : nullptr;
        BossFenceBehavior* fence = made ? made->GetComponent<BossFenceBehavior>() : nullptr;
        if (!fence) {
            Engine::Log::Error("The boss '{}' has no usable fence '{}'; its fights are skipped",
                               record->displayName, record->fenceTemplate);
            if (made)
                Engine::Destroy(*made);
            continue;
        }
        made->SetActive(false);
        fence->Init();
        fences.emplace(clip->bossType, fence);
    }
}

BossFenceBehavior* StageFieldManager::FenceOf(Enemy::BossType bossType) const {
    // A lookup that adds nothing, so asking for an unknown type leaves no empty entry behind to
    // make BuildFences skip it.
    auto found = fences.find(bossType);
    return found == fences.end() ? nullptr : found->second.Get();
}

bool StageFieldManager::FenceContains(Engine::Vector2 position, Engine::Vector2 offset) const {
    // Needs a raised fence; ValidatePosition checks for one before calling.
    return activeFence->ValidatePosition(position, offset);
}

Engine::Vector2 StageFieldManager::SpawnFence(Enemy::BossType bossType, Engine::Vector2 offset) {
    const PlayerBehavior* hero = PlayerBehavior::Player();
    const Engine::Vector2 heroAt =
        hero ? Engine::Vector2(hero->transform().position()) : Engine::Vector2::Zero();
    BossFenceBehavior* fence = FenceOf(bossType);
    // Tested before the old fence is taken down, so a refused request leaves a raised arena as it
    // was.
    if (!fence || !field) {
        Engine::Log::Error("No fence was built for boss type {}; the fight has no arena",
                           static_cast<int>(bossType));
        return heroAt;
    }
    // The earlier fence must go first: once the pointer is overwritten, nothing here would take it
    // down.
    RemoveFence();
    activeFence = fence;
    const Engine::Vector2 center = KeepPlayerInside(*fence, field->GetBossSpawnPosition(*fence, offset));
    fence->SpawnFence(center);
    return center;
}

Engine::Vector2 StageFieldManager::KeepPlayerInside(BossFenceBehavior& fence, Engine::Vector2 center) const {
    const PlayerBehavior* hero = PlayerBehavior::Player();
    if (!hero)
        return center;
    // A hero outside the arena could never step again (every step is tested against the fence):
    // the centre slides toward him, a tenth of the way at a time, until he stands inside.
    const Engine::Vector2 heroAt(hero->transform().position());
    const Engine::Vector2 inset{hero->fenceOffset, hero->fenceOffset};
    constexpr int STEPS = 10;
    // Step 0 tries the field's own centre, so a hero already inside moves nothing. With the centre
    // at x 10 and the hero at x 0, the tries are 10, 9 and so on down to 1; the hero's own
    // position is the fallback after the loop.
    for (int step = 0; step < STEPS; ++step) {
        // The trial centre is written into the fence because the test asks the fence itself. After
        // the fallback this leaves Center a tenth of the way short of the hero, so the caller must
        // raise the fence at the returned centre, not at Center.
        fence.Center = Engine::Vector2::Lerp(center, heroAt, static_cast<float>(step) / STEPS);
        if (fence.ValidatePosition(heroAt, inset))
            return fence.Center;
    }
    return heroAt;
}

void StageFieldManager::RemoveFence() {
    if (BossFenceBehavior* fence = activeFence)
        fence->RemoveFence();
    // From here on ValidatePosition asks the field alone.
    activeFence = nullptr;
}

void StageFieldManager::RemovePropFromFence() {
    if (field && activeFence)
        field->RemovePropFromBossFence(*activeFence);
}

void StageFieldManager::SetPlayer(Engine::GameObject* standing) {
    player = standing;
    // The field is held through its interface, while SetPlayer is called on the abstract base,
    // hence the cast. It gives null when no field is built, and the reference stored above then
    // waits for Init.
    if (auto* built = dynamic_cast<AbstractFieldBehavior*>(field.get()))
        built->SetPlayer(standing);
}

void StageFieldManager::OnUpdate() {
    if (field)
        field->Update();
}

Engine::Vector2 StageFieldManager::GetRandomPositionOnBorder() {
    return field ? field->GetRandomPositionOnBorder() : Engine::Vector2::Zero();
}

Engine::Vector2 StageFieldManager::GetIntersectionPoint(Engine::Vector2 start, Engine::Vector2 end,
                                                        float offset, bool withFence) {
    // A raised fence replaces the field's limit here; the two crossings are not compared.
    if (withFence && activeFence)
        return activeFence->GetIntersectionPoint(start, end, offset);
    // Without a field nothing limits the move, so its end comes back unchanged.
    return field ? field->GetIntersectionPoint(start, end, offset) : end;
}

bool StageFieldManager::IsPointOutsideFieldRight(Engine::Vector2 point, float& distance) const {
    // Zeroed first, because without a field the call on the right is skipped and the caller would
    // read an unset distance. The three tests below do the same.
    distance = 0;
    return field && field->IsPointOutsideRight(point, distance);
}

bool StageFieldManager::IsPointOutsideFieldLeft(Engine::Vector2 point, float& distance) const {
    distance = 0;
    return field && field->IsPointOutsideLeft(point, distance);
}

bool StageFieldManager::IsPointOutsideFieldTop(Engine::Vector2 point, float& distance) const {
    distance = 0;
    return field && field->IsPointOutsideTop(point, distance);
}

bool StageFieldManager::IsPointOutsideFieldBottom(Engine::Vector2 point, float& distance) const {
    distance = 0;
    return field && field->IsPointOutsideBottom(point, distance);
}

} // namespace Quellhorn::Core
