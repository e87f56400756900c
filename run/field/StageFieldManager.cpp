#include "run/field/StageFieldManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "run/field/CorridorFieldBehavior.h"
#include "run/field/EndlessFieldBehavior.h"
#include "run/field/RectFieldBehavior.h"
#include "run/field/StageFieldTemplates.h"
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
    if (instance.Get() == this)
        instance.Reset();
}

bool StageFieldManager::Init(const StageData& stageData, Engine::TimelinePlayer*) {
    field.reset();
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
    made->SetPlayer(player.Get());
    if (!made->Init(stageData.stageFieldData, stageData.spawnProp)) {
        Engine::Log::Error("Stage '{}' can't be played: its ground can't be laid", stageData.Id());
        made->Clear();
        return false;
    }
    field = std::move(made);
    return true;
}

void StageFieldManager::SetPlayer(Engine::GameObject* standing) {
    player = standing;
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
                                                        float offset, bool) {
    return field ? field->GetIntersectionPoint(start, end, offset) : end;
}

bool StageFieldManager::IsPointOutsideFieldRight(Engine::Vector2 point, float& distance) const {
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
