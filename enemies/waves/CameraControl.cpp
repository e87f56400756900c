/*
 * Plays a clip that changes the camera's size. CreateBehaviour copies the record's target and
 * curve, OnPlayStarted captures the start values from the main camera, and OnFrame blends from
 * them by the clip's progress. No frame builds on the one before, so the start must be captured
 * before the first frame.
 */
#include "enemies/waves/CameraControl.h"

#include "core/easing/EasingFunctions.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelPerfectCamera.h"
#include "run/camera/CameraManager.h"
#include "run/stage/StageController.h"

#include <cmath>

namespace Quellhorn::Core::Enemy {

void CameraControlBehavior::OnPlayStarted(const Engine::ClipFrame&) {
    Engine::Camera* camera = Engine::Camera::main();
    startCameraSize = camera ? camera->orthographicSize() : TargetCameraSize;
    pixelPerfectCamera = camera ? camera->gameObject().GetComponent<Engine::PixelPerfectCamera>() : nullptr;
    Engine::PixelPerfectCamera* pixels = pixelPerfectCamera.Get();
    if (pixels && TargetCameraSize > 0) {
        startPPU = static_cast<int>(pixels->assetsPPU());
        // Pixels per unit shrink as the view grows: going from size 5 at 32 pixels to size 10
        // gives a ratio of 2 and a target of 16. Fractions are cut off.
        targetPPU = static_cast<int>(startPPU / (TargetCameraSize / startCameraSize));
    }
}

void CameraControlBehavior::OnFrame(const Engine::ClipFrame& frame) {
    // A clip without a duration counts as finished, which also avoids dividing by 0.
    const float progress =
        frame.duration > 0 ? Engine::Mathf::Clamp01(static_cast<float>(frame.time / frame.duration)) : 1;
    const float eased = Engine::Mathf::Clamp01(Easing::EasingFunctions::ApplyEasing(progress, Easing));
    if (CameraManager* camera = StageController::CameraController())
        camera->SetSize(startCameraSize + (TargetCameraSize - startCameraSize) * eased);
    // Kept to whole pixels per unit: from 32 to 16, an eased share of 0.3 gives 27.2, which is set
    // as 27.
    if (Engine::PixelPerfectCamera* pixels = pixelPerfectCamera.Get(); pixels && targetPPU > 0)
        pixels->SetAssetsPPU(static_cast<float>(static_cast<int>((targetPPU - startPPU) * eased + startPPU)));
}

const char* CameraControl::Fault(double duration) const {
    // Negating the comparison refuses NaN as well, which `duration <= 0` would let through.
    if (!(duration > 0))
        return "duration";
    // The pixels per unit are divided by the ratio of the sizes.
    if (!(targetCameraSize > 0) || !std::isfinite(targetCameraSize))
        return "targetCameraSize";
    return nullptr;
}

void CameraControl::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("targetCameraSize", targetCameraSize);
    visitor.Field("easingType", easingType);
}

std::unique_ptr<Engine::TimelineClipBehaviour> CameraControl::CreateBehaviour(Engine::TimelinePlayer&) {
    if (refused)
        return nullptr;
    auto behaviour = std::make_unique<CameraControlBehavior>();
    behaviour->TargetCameraSize = targetCameraSize;
    behaviour->Easing = easingType;
    return behaviour;
}

} // namespace Quellhorn::Core::Enemy
