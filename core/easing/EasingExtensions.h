#pragma once

#include "core/easing/EasingJobAnimation.h"
#include "core/easing/EasingType.h"
#include "core/easing/IEasingCoroutine.h"
#include "engine/Math.h"

#include <memory>
#include <string_view>

namespace Quellhorn::Engine {
class AudioSource;
class CanvasGroup;
class Graphic;
class RectTransform;
class SpriteRenderer;
class Transform;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {

// The one-call tweens the whole game uses to animate a property of a scene object from its
// current value (read once, at the call) to a target. Each starts a value tween on the host
// `EasingManager` in game time with the `Linear` curve and returns its handle, on which callers
// chain the easing, the time kind and the finish action; `duration` and `delay` are in seconds.
// Every tween is tied to the object it writes: once that object (or the target object it
// follows) is destroyed, the tween ends without writing again and without its finish action.
// Beside them stand the batched position tweens (`DoPositionJob`), computed together each frame
// by the host's `EasingPositionJobRunner`, and two tests for handles that may be empty.
class EasingExtensions {
public:
    // Moves the object's world position to `targetPosition`.
    static std::shared_ptr<IEasingCoroutine>
    DoPosition(Engine::Transform& transform, Engine::Vector3 targetPosition, float duration, float delay = 0);
    // Moves the object from its world position towards `targetTransform`'s, re-read at every step,
    // so it arrives exactly where the target is when the tween ends.
    static std::shared_ptr<IEasingCoroutine> DoPosition(Engine::Transform& transform,
                                                        Engine::Transform& targetTransform, float duration,
                                                        float delay = 0);
    // Moves the UI rectangle's anchored position to `targetPosition`, keeping its depth (the local z).
    static std::shared_ptr<IEasingCoroutine> DoAnchorPosition(Engine::RectTransform& rect,
                                                              Engine::Vector2 targetPosition, float duration,
                                                              float delay = 0);
    // Tweens the UI rectangle's size delta (its size minus the anchors' span).
    static std::shared_ptr<IEasingCoroutine> DoSizeDelta(Engine::RectTransform& rect,
                                                         Engine::Vector2 targetSizeDelta, float duration,
                                                         float delay = 0);
    // Scales the object's local scale to `targetScale`.
    static std::shared_ptr<IEasingCoroutine>
    DoLocalScale(Engine::Transform& transform, Engine::Vector3 targetScale, float duration, float delay = 0);
    // Tweens the sprite's material colour `property` ("_Overlay"), turned into its id once here.
    static std::shared_ptr<IEasingCoroutine> DoColor(Engine::SpriteRenderer& material,
                                                     std::string_view property, Engine::Color color,
                                                     float duration, float delay = 0);
    // Tweens the sprite's material colour addressed by id (`SpriteRenderer::overlayId`).
    static std::shared_ptr<IEasingCoroutine> DoColor(Engine::SpriteRenderer& material, int propertyId,
                                                     Engine::Color color, float duration, float delay = 0);
    // Tweens the sprite's material float `property` ("_Disolve"), turned into its id once here.
    static std::shared_ptr<IEasingCoroutine> DoFloat(Engine::SpriteRenderer& material,
                                                     std::string_view property, float value, float duration,
                                                     float delay = 0);
    // Tweens the sprite's material float addressed by id (`SpriteRenderer::dissolveId`).
    static std::shared_ptr<IEasingCoroutine> DoFloat(Engine::SpriteRenderer& material, int propertyId,
                                                     float value, float duration, float delay = 0);
    // Tweens the UI group's opacity (0 to 1).
    static std::shared_ptr<IEasingCoroutine> DoAlpha(Engine::CanvasGroup& canvasGroup, float targetAlpha,
                                                     float duration, float delay = 0);
    // Tweens the opacity of the UI graphic's colour, keeping its red, green and blue.
    static std::shared_ptr<IEasingCoroutine> DoAlpha(Engine::Graphic& graphic, float targetAlpha,
                                                     float duration, float delay = 0);
    // Tweens the sprite colour's opacity; each step keeps the colour's red, green and blue as
    // they are at that step, so another routine may change them meanwhile.
    static std::shared_ptr<IEasingCoroutine> DoAlpha(Engine::SpriteRenderer& spriteRederer, float targetAlpha,
                                                     float duration, float delay = 0);
    // Tweens the source's volume (0 to 1).
    static std::shared_ptr<IEasingCoroutine> DoVolume(Engine::AudioSource& audioSource, float targetVolume,
                                                      float duration, float delay = 0);

    // Flies `transform`'s object to `targetTransform`'s on the plane of depth 0 as a batched
    // tween, registered at once with the host's runner; `delay` and `duration` in seconds of the
    // chosen clock. Set the finish action on the returned record. With no host it logs an error
    // and returns a record that never runs.
    static std::shared_ptr<EasingJobAnimation>
    DoPositionJob(Engine::Transform& transform, Engine::Transform& targetTransform, float duration,
                  float delay = 0, bool useUnscaledTime = false, EasingType easingType = EasingType::Linear);

    // True when `handle` is not empty and its routine is active.
    static bool ExistsAndActive(const std::shared_ptr<IEasingCoroutine>& handle);
    // Stops the routine behind `handle` when it is not empty and active; otherwise does nothing.
    static void StopIfExists(const std::shared_ptr<IEasingCoroutine>& handle);
};

} // namespace Quellhorn::Core::Easing
