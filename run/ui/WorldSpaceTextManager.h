#pragma once

#include "core/easing/EasingCurve.h"
#include "engine/Component.h"
#include "engine/Jobs.h"
#include "engine/Json.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Templates.h"
#include "run/ui/IndicatorData.h"
#include "run/ui/IndicatorJob.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {
class Camera;
class RectTransform;
class Transform;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Pool {
template <class T> class PoolComponent;
}

namespace Quellhorn::Core::UI {

class TextIndicatorBehavior;

// The tuning of the floating damage numbers: their label's look, the curves of their growth and
// rise, and their lifetime. Read from `FILE` in the data folder; a lifetime that is not above 0
// (which would never let a number end) is reported and replaced by the default.
struct WorldSpaceTextSettings {
    // The record's file, relative to the data folder.
    static constexpr std::string_view FILE = "damage_numbers.json";
    // The engine template of a number's label.
    static constexpr const char* LABEL_TEMPLATE = "Damage Number";

    // Label scale over normalised time 0..1, times `maxScale`.
    Easing::EasingCurve scaleCurve{{{0, 0, 0, 0}, {0.2f, 1, 0, 0}, {1, 1, 0, 0}}};
    // Label rise over normalised time 0..1, times `maxY`.
    Easing::EasingCurve positionCurve{{{0, 0, 1, 1}, {1, 1, 1, 1}}};
    // The scale at curve value 1.
    float maxScale = 1;
    // The rise at curve value 1, canvas units.
    float maxY = 60;
    // Game seconds a number lives; above 0.
    float duration = 0.6f;
    // The label's text size, canvas units, colour and weight.
    float fontSize = 44;
    Engine::Color color = Engine::Color::White();
    bool bold = true;
    // The label's rectangle, canvas units.
    Engine::Vector2 labelSize{240, 70};
    // The outline around each figure, so it reads over any ground: its colour and its thickness
    // in canvas units (0 draws none).
    Engine::Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
    // The shipped record, checked.
    static WorldSpaceTextSettings Load(std::string_view path = FILE);
};

// The run's floating damage numbers. Each number is a pooled label on a screen canvas that grows
// and rises along two curves for a fixed game time while staying over its world point as the
// camera moves. Because hundreds live at once, the numbers' data sits in four parallel arrays
// and one parallel job animates them all each frame: scheduled in the frame update, completed in
// the after-frame pass, where finished numbers give their labels back and the rest are placed.
// While the job runs the arrays belong to it; numbers spawned meanwhile wait in a side list and
// join after it completes. One lives in the run scene, reached through
// `StageController::WorldSpaceTextManager()`.
class WorldSpaceTextManager : public Engine::Component {
public:
    // The numbers' labels in one pool, and their batch size in the job.
    static constexpr int POOL_SIZE = 500;
    static constexpr int JOB_BATCH = 32;
    // Labels the pool makes at once when every one is out: a burst of hits past the most seen
    // so far makes a few dozen now and then rather than one in every frame.
    static constexpr int POOL_GROWTH = 32;
    // The starting capacity of the per-number arrays.
    static constexpr int INITIAL_CAPACITY = 100;

    // Design-time: the canvas rectangle the labels live under (covering the screen).
    Engine::Ref<Engine::RectTransform> canvasRect;
    // Design-time: the label template; it must make a `TextIndicatorBehavior`.
    Engine::Template labelTemplate;
    // Design-time tuning; read at creation.
    Easing::EasingCurve scaleCurve;
    Easing::EasingCurve positionCurve;
    float maxScale = 1;
    float maxY = 0;
    // Game seconds a number lives; above 0.
    float duration = 1;

    WorldSpaceTextManager();
    ~WorldSpaceTextManager() override;

    // Sets the tuning from `settings` and the label template named there; before creation.
    void Configure(const WorldSpaceTextSettings& settings);

    // Shows `text` over the world point `worldPos` from this frame on.
    void SpawnText(Engine::Vector2 worldPos, const std::string& text);

    // The numbers being animated, and those waiting for the running job to end.
    int ActiveCount() const { return static_cast<int>(indicators.size()); }
    int WaitingCount() const { return static_cast<int>(waitingIndicators.size()); }
    // True between the frame update that scheduled the job and the after-frame pass.
    bool IsJobRunning() const { return isJobRunning; }
    // The numbers being animated, in the arrays' order.
    const std::vector<IndicatorData>& Indicators() const { return indicators; }

    // Builds the label pool and the curve table.
    void OnCreate() override;
    // Finds the main camera.
    void OnStart() override;
    // Schedules the animation job when numbers live.
    void OnUpdate() override;
    // Completes the job, ends finished numbers, places the rest and lets the waiting ones in.
    void OnLateUpdate() override;
    // Waits for a running job before the arrays go.
    void OnDestroy() override;

    // Drops a label that is being destroyed while it shows a number (its own `OnDestroy`).
    void Forget(const TextIndicatorBehavior& label);

private:
    void AddIndicator(const IndicatorData& data);
    void RemoveAt(size_t index);
    void GiveJobViews();
    Engine::Camera* MainCamera();

    std::unique_ptr<Pool::PoolComponent<TextIndicatorBehavior>> indicatorsPool;
    std::vector<IndicatorData> indicators;
    // A label of `indicators` with its object's transform and its rectangle, all null once the
    // label is destroyed: each label tells the manager showing it when it goes, so the per-frame
    // pass reads no liveness record per number, and it places the number through the two
    // pointers without reading the label component.
    struct Shown {
        TextIndicatorBehavior* label = nullptr;
        Engine::Transform* place = nullptr;
        Engine::RectTransform* rect = nullptr;
    };
    static Shown ShownOf(TextIndicatorBehavior* label);
    std::vector<Shown> labels;
    // `RectTransform::madeCount` when the rectangles in `labels` were last known good; they are
    // looked up again when it moved.
    uint64_t rectsFoundAt = 0;
    std::vector<IndicatorData> waitingIndicators;
    Engine::Ref<Engine::Camera> mainCamera;
    float invertedDuration = 1;
    std::array<Engine::Vector2, IndicatorJob::CURVE_SAMPLES> scalePositionCurve{};
    std::vector<float> spawnTimes;
    std::vector<Engine::Vector2> worldPositions;
    std::vector<ScalePosition> scalePosition;
    // One byte per number: 1 once finished.
    std::vector<uint8_t> isFinished;
    size_t capacityCache = 0;
    bool isJobRunning = false;
    IndicatorJob indicatorJob;
    IndicatorJob scheduledJob; // the copy the running job reads
    Engine::JobHandle jobHandle;
};

} // namespace Quellhorn::Core::UI
