/*
 * Shows floating damage numbers at world points and moves them with a parallel job. SpawnText
 * takes a label from the pool; OnUpdate hands the numbers to the workers; OnLateUpdate waits for
 * them, applies the results to the labels and retires finished numbers. The numbers live in
 * parallel arrays where one index means the same number throughout. These arrays must not change
 * in size while the job runs, so numbers spawned in that time wait in `waitingIndicators`.
 */
#include "run/ui/WorldSpaceTextManager.h"

#include "core/pool/PoolComponent.h"
#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefetch.h"
#include "engine/StartupHooks.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "run/ui/TextIndicatorBehavior.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::UI {

namespace {

void BuildLabel(const WorldSpaceTextSettings& settings, Engine::GameObject& root) {
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(settings.labelSize);
    auto& label = root.AddComponent<Engine::Label>();
    label.SetFontSize(settings.fontSize);
    label.SetColor(settings.color);
    label.SetBold(settings.bold);
    label.SetOutline(settings.outlineColor, settings.outlineWidth);
    label.SetAlignment(Engine::LabelAlignment::Center);
    // The numbers are only to be seen; as raycast targets they could take presses meant for the
    // interface under them.
    label.SetRaycastTarget(false);
    auto& indicator = root.AddComponent<TextIndicatorBehavior>();
    // The indicator skips its work silently when these are null, so a template without them would
    // give labels that never show their text.
    indicator.rectTransform = &rect;
    indicator.textComponent = &label;
}

// The label template is registered at every engine start, so any scene can pool numbers.
Engine::StartupHook registerLabel{
    Engine::StartupPhase::ProcessStart, [] {
        const WorldSpaceTextSettings settings = WorldSpaceTextSettings::Load();
        // The builder runs after this function has returned, so it keeps its own copy of the
        // settings.
        Engine::Template::Register(WorldSpaceTextSettings::LABEL_TEMPLATE,
                                   [settings](Engine::GameObject& root) { BuildLabel(settings, root); });
    }};

} // namespace

// The strings are the names the data is read by; renaming one cuts its field off from existing
// data.
void WorldSpaceTextSettings::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("scaleCurve", scaleCurve);
    visitor.Field("positionCurve", positionCurve);
    visitor.Field("maxScale", maxScale);
    visitor.Field("maxY", maxY);
    visitor.Field("duration", duration, Engine::Limit::Seconds);
    visitor.Field("fontSize", fontSize);
    visitor.Field("color", color);
    visitor.Field("bold", bold);
    visitor.Field("labelSize", labelSize);
    visitor.Field("outlineColor", outlineColor);
    visitor.Field("outlineWidth", outlineWidth);
}

WorldSpaceTextSettings WorldSpaceTextSettings::Load(std::string_view path) {
    WorldSpaceTextSettings settings = Engine::DataRecords::Load<WorldSpaceTextSettings>(path);
    // Written as a negation so that NaN fails too, since it compares false with everything.
    // Infinity would pass the first test and make the inverted duration 0.
    if (!(settings.duration > 0) || !std::isfinite(settings.duration)) {
        Engine::Log::Error("{}: duration must be above 0; using {} s", path,
                           WorldSpaceTextSettings{}.duration);
        settings.duration = WorldSpaceTextSettings{}.duration;
    }
    return settings;
}

WorldSpaceTextManager::WorldSpaceTextManager() = default;

WorldSpaceTextManager::~WorldSpaceTextManager() {
    // The workers read `scheduledJob` and the arrays through pointers into this object, so they
    // must be done before its members are freed.
    jobHandle.Complete();
}

// Has to run before OnCreate, which builds the pool from the template and copies the curves and
// limits into the job once. Later changes would not reach the numbers.
void WorldSpaceTextManager::Configure(const WorldSpaceTextSettings& settings) {
    labelTemplate = Engine::Template::Named(WorldSpaceTextSettings::LABEL_TEMPLATE);
    scaleCurve = settings.scaleCurve;
    positionCurve = settings.positionCurve;
    maxScale = settings.maxScale;
    maxY = settings.maxY;
    duration = settings.duration;
}

void WorldSpaceTextManager::OnCreate() {
    Engine::Transform* parent = canvasRect ? &canvasRect->transform() : nullptr;
    if (!parent)
        Engine::Log::Error("The damage numbers have no canvas; their labels sit at the scene's root");
    indicatorsPool =
        std::make_unique<Pool::PoolComponent<TextIndicatorBehavior>>(labelTemplate, POOL_SIZE, parent);
    indicatorsPool->SetGrowth(POOL_GROWTH);
    // Configure copies the duration unchecked, so settings that did not come from Load are caught
    // here, before the division.
    if (!(duration > 0)) {
        Engine::Log::Error("The damage numbers' duration {} is not above 0; using 1 s", duration);
        duration = 1;
    }
    invertedDuration = 1 / duration;
    for (int i = 0; i < IndicatorJob::CURVE_SAMPLES; ++i) {
        // Dividing by one less than the sample count puts the last sample exactly at 1. With five
        // samples, t would be 0, 0.25, 0.5, 0.75 and 1.
        const float t = static_cast<float>(i) / (IndicatorJob::CURVE_SAMPLES - 1);
        scalePositionCurve[static_cast<size_t>(i)] = {scaleCurve.Evaluate(t), positionCurve.Evaluate(t)};
    }
    spawnTimes.reserve(INITIAL_CAPACITY);
    worldPositions.reserve(INITIAL_CAPACITY);
    scalePosition.reserve(INITIAL_CAPACITY);
    isFinished.reserve(INITIAL_CAPACITY);
    indicatorJob.scalePositionCurve = scalePositionCurve.data();
    indicatorJob.maxY = maxY;
    indicatorJob.maxScale = maxScale;
    indicatorJob.invertedDuration = invertedDuration;
    indicatorJob.time = 0;
    indicatorJob.viewProjMatrix = Engine::Matrix4x4{};
    // Comes after the reservations, which may move the arrays and leave older pointers dangling.
    GiveJobViews();
}

void WorldSpaceTextManager::OnStart() {
    mainCamera = Engine::Camera::main();
}

Engine::Camera* WorldSpaceTextManager::MainCamera() {
    // Looked up again whenever the known camera is missing, for instance because none existed yet
    // at OnStart.
    if (!mainCamera)
        mainCamera = Engine::Camera::main();
    return mainCamera.Get();
}

// The job holds raw pointers into the vectors, so this must follow each reallocation. The capacity
// noted here is how AddIndicator recognises one.
void WorldSpaceTextManager::GiveJobViews() {
    indicatorJob.spawnTimes = spawnTimes.data();
    indicatorJob.worldPositions = worldPositions.data();
    indicatorJob.scalePosition = scalePosition.data();
    indicatorJob.isFinished = isFinished.data();
    capacityCache = spawnTimes.capacity();
}

void WorldSpaceTextManager::SpawnText(Engine::Vector2 worldPos, const std::string& text) {
    if (!indicatorsPool)
        return;
    TextIndicatorBehavior* label = indicatorsPool->GetEntity();
    if (!label)
        return;
    Engine::Camera* camera = MainCamera();
    const Engine::Vector2 viewport =
        camera ? Engine::Vector2(camera->WorldToViewportPoint(worldPos)) : Engine::Vector2{0.5f, 0.5f};
    // Set already here, even if the number has to wait, so OnDestroy clears this link on waiting
    // labels as well.
    label->shownBy = this;
    label->SetText(text);
    // Pinned to the point with no offset: the anchors' move and the placing are one step, so a
    // burst of hits measures the canvas once per number rather than three times.
    if (Engine::RectTransform* rect = label->rectTransform.Get())
        rect->SetAnchorsAndPosition(viewport, viewport, {0, 0});
    // The spawn time is that of the hit, so a number that waits to join does not live longer for
    // it.
    IndicatorData data{label, worldPos, Engine::Time::time()};
    // Adding now could move the arrays while the workers are reading and writing them.
    if (isJobRunning)
        waitingIndicators.push_back(std::move(data));
    else
        AddIndicator(data);
}

WorldSpaceTextManager::Shown WorldSpaceTextManager::ShownOf(TextIndicatorBehavior* label) {
    if (!label)
        return {};
    return {label, &label->transform(), label->rectTransform.Get()};
}

void WorldSpaceTextManager::AddIndicator(const IndicatorData& data) {
    // The four arrays grow together, so one capacity stands for all and the job's views are
    // renewed exactly when a growth moved them.
    if (spawnTimes.size() == spawnTimes.capacity()) {
        // Doubling keeps reallocations rare; the initial capacity is only a floor, which matters
        // when the arrays have no room at all.
        const size_t grown = std::max<size_t>(INITIAL_CAPACITY, spawnTimes.capacity() * 2);
        spawnTimes.reserve(grown);
        worldPositions.reserve(grown);
        scalePosition.reserve(grown);
        isFinished.reserve(grown);
    }
    indicators.push_back(data);
    // If the label was destroyed while waiting, this entry is empty, and the number runs out its
    // time unseen.
    labels.push_back(ShownOf(data.indicator.Get()));
    if (TextIndicatorBehavior* label = labels.back().label)
        label->shownAt = labels.size() - 1;
    spawnTimes.push_back(data.spawnTime);
    worldPositions.push_back(data.worldPosition);
    // Placeholders: a number joins only between jobs, and the results are read only after a job
    // that included it.
    scalePosition.push_back({0, 0, 0, 0});
    isFinished.push_back(0);
    if (spawnTimes.capacity() != capacityCache)
        GiveJobViews();
}

// Fills the gap with the last entry, so removal costs the same at any index but does not keep the
// order. Removing index 1 of 5 moves entry 4 to 1, and its label's `shownAt` becomes 1. All six
// lists must move together.
void WorldSpaceTextManager::RemoveAt(size_t index) {
    const size_t last = indicators.size() - 1;
    if (index != last) {
        indicators[index] = std::move(indicators[last]);
        labels[index] = labels[last];
        if (TextIndicatorBehavior* moved = labels[index].label)
            moved->shownAt = index;
        spawnTimes[index] = spawnTimes[last];
        worldPositions[index] = worldPositions[last];
        scalePosition[index] = scalePosition[last];
        isFinished[index] = isFinished[last];
    }
    indicators.pop_back();
    labels.pop_back();
    spawnTimes.pop_back();
    worldPositions.pop_back();
    scalePosition.pop_back();
    isFinished.pop_back();
}

void WorldSpaceTextManager::OnUpdate() {
    if (indicators.empty())
        return;
    if (Engine::Camera* camera = MainCamera())
        indicatorJob.viewProjMatrix = camera->projectionMatrix() * camera->worldToCameraMatrix();
    indicatorJob.time = Engine::Time::time();
    // The workers read a copy that stays put until the job is complete; they reach it through a
    // pointer, so scheduling allocates nothing.
    jobHandle.Complete();
    scheduledJob = indicatorJob;
    const IndicatorJob* job = &scheduledJob;
    jobHandle = Engine::Jobs::ScheduleParallelForBatch(static_cast<int>(indicators.size()), JOB_BATCH,
                                                       [job](int begin, int end) {
                                                           for (int i = begin; i < end; ++i)
                                                               job->Execute(i);
                                                       });
    // From here until OnLateUpdate, SpawnText queues its numbers.
    isJobRunning = true;
}

void WorldSpaceTextManager::OnLateUpdate() {
    if (isJobRunning) {
        isJobRunning = false;
        jobHandle.Complete();
        // `labels` keeps raw rectangle pointers. A changed count means rectangles have been made
        // since the last look, so the pointers are fetched afresh; otherwise the lookup is
        // skipped.
        if (rectsFoundAt != Engine::RectTransform::madeCount()) {
            for (Shown& shown : labels)
                shown = ShownOf(shown.label);
            rectsFoundAt = Engine::RectTransform::madeCount();
        }
        // The labels sit under the canvas, whose rectangle none of them changes: it is measured once.
        const Engine::RectTransform* parent = canvasRect.Get();
        const Engine::Rect parentArea = parent ? parent->rect() : Engine::Rect{};
        // Each number touches two objects scattered over the heap: ask for those of the numbers a
        // few places ahead while this one is placed.
        constexpr size_t ahead = 8;
        for (size_t i = 0; i < indicators.size();) {
            // The last few entries have nothing that far ahead to ask for.
            if (i + ahead < labels.size()) {
                if (const Engine::Transform* place = labels[i + ahead].place)
                    Engine::PrefetchLinesForWrite(place->movedValues());
                if (const Engine::RectTransform* rect = labels[i + ahead].rect)
                    rect->PrefetchPlacement();
            }
            const Shown& shown = labels[i];
            if (isFinished[i]) {
                // Null when the label was destroyed before its number ran out; the entry is then
                // simply removed.
                if (shown.label) {
                    // Unlinked before it goes back to rest, so that destroying it later does not
                    // call Forget for a number it no longer shows.
                    shown.label->shownBy = nullptr;
                    shown.label->gameObject().SetActive(false);
                }
                RemoveAt(i);
                // The index stays, because RemoveAt has put the former last entry here and it
                // still needs its turn. `shown` must not be used after the removal either, as its
                // entry has been overwritten or dropped.
                continue;
            }
            if (shown.label)
                TextIndicatorBehavior::Animate(*shown.place, shown.rect, scalePosition[i], parent, parentArea);
            ++i;
        }
    }
    // Joined after the pass, with no worker running. These numbers keep the place SpawnText gave
    // them until the next frame's job moves them.
    for (const IndicatorData& data : waitingIndicators)
        AddIndicator(data);
    waitingIndicators.clear();
}

void WorldSpaceTextManager::OnDestroy() {
    // The workers must finish before the manager is taken apart.
    jobHandle.Complete();
    isJobRunning = false;
    for (const Shown& shown : labels)
        if (shown.label)
            shown.label->shownBy = nullptr;
    // Waiting labels are not in `labels` but already point to this manager, so they need their own
    // loop.
    for (const IndicatorData& data : waitingIndicators)
        if (TextIndicatorBehavior* label = data.indicator.Get())
            label->shownBy = nullptr;
}

// Only empties the label's entry. The arrays keep their length, since a job may be using them, and
// the number leaves through RemoveAt once it has finished.
void WorldSpaceTextManager::Forget(const TextIndicatorBehavior& label) {
    // A label still waiting to join is not listed yet; its place may be another's by now.
    if (label.shownAt < labels.size() && labels[label.shownAt].label == &label)
        labels[label.shownAt] = {};
}

} // namespace Quellhorn::Core::UI
