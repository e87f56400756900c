#pragma once

#include "core/easing/EasingType.h"
#include "engine/Object.h"
#include "engine/timeline/TimelineAsset.h"

#include <memory>

namespace Quellhorn::Engine {
class PixelPerfectCamera;
}

namespace Quellhorn::Core::Enemy {

// Eases the view's half height from wherever it stands when the clip starts to the clip's target
// over the clip. When the main camera keeps its pixels whole, the assets' pixels per unit are
// eased with it, so the art keeps its crispness while the view grows. The easing never carries
// the size past the target, whatever the curve does.
class CameraControlBehavior : public Engine::TimelineClipBehaviour {
public:
    // The half height reached at the clip's end, world units.
    float TargetCameraSize = 10;
    // The curve of the change.
    Easing::EasingType Easing = Easing::EasingType::Linear;

    // Takes the current size (and pixels per unit) as the start.
    void OnPlayStarted(const Engine::ClipFrame& frame) override;
    // Sets the eased size for the clip-local time.
    void OnFrame(const Engine::ClipFrame& frame) override;

    // The half height at the start of play, world units.
    float startCameraSize = 0;
    // The main camera's pixel keeper at the start of play, if it has one.
    Engine::Ref<Engine::PixelPerfectCamera> pixelPerfectCamera;
    // Its assets' pixels per unit at the start and the end.
    int startPPU = 0;
    int targetPPU = 0;
};

// The record of a camera-size clip. Kind "CameraControl"; it lives on tracks of the kind
// "CameraTrack". A clip that lasts no time or aims at a size of 0 or less is refused when the run
// takes the timeline and then does nothing.
class CameraControl : public Engine::TimelineClipAsset {
public:
    // The clip kind in timeline records.
    static constexpr const char* KIND = "CameraControl";

    // The half height reached at the clip's end, world units.
    float targetCameraSize = 10;
    // The curve of the change.
    Easing::EasingType easingType = Easing::EasingType::Linear;
    // Set when the clip was refused.
    bool refused = false;

    // The key of a value that can't be played in a clip of `duration` seconds, or null.
    const char* Fault(double duration) const;
    void Visit(Engine::RecordVisitor& visitor) override;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelinePlayer&) override;
};

// The track of camera-size clips; no settings of its own. Kind "CameraTrack".
class CameraTrack : public Engine::TimelineTrackAsset {
public:
    // The track kind in timeline records.
    static constexpr const char* KIND = "CameraTrack";
};

} // namespace Quellhorn::Core::Enemy
