/*
 * Turns a request to animate one property of a scene object into a running tween. Most calls read
 * the property's present value and pass it with the target and a small write function to the Tween
 * helper, which builds the routine and guards every write with a handle that reads empty once the
 * object is gone. The move that follows another transform tweens a plain fraction instead and
 * works out the position at each step. The batched move bypasses these routines and hands a record
 * to the host's runner, so it needs an EasingManager instance at the moment of the call.
 */
#include "core/easing/EasingExtensions.h"

#include "core/easing/ColorEasingCoroutine.h"
#include "core/easing/EasingManager.h"
#include "core/easing/FloatEasingCoroutine.h"
#include "core/easing/PositionEasingJobAnimation.h"
#include "core/easing/VectorEasingCoroutine2.h"
#include "core/easing/VectorEasingCoroutine3.h"
#include "core/extensions/ColorExtensions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <type_traits>
#include <utility>

namespace Quellhorn::Core::Easing {

using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector3;

namespace {

// Starts a tween of kind R from `from` to `to` that hands each value to `write` with the live
// object, and ties it to that object so nothing is written once it is destroyed. A sprite's
// tween names the sprite's drawn values as what it writes, for the host's pass to ask ahead.
template <class R, class T, class O, class Write>
std::shared_ptr<IEasingCoroutine> Tween(O& object, T from, T to, float duration, float delay, Write write) {
    // The callback outlives this call, so it keeps this handle by value and not the reference it
    // was given. Write functions must likewise capture by value whatever they need.
    Ref<O> target(&object);
    auto tween = EmptyCoroutine::Create<R>(
        from, to, duration,
        [target, write = std::move(write)](T value) {
            // The object is looked up anew at every step, and a value that arrives after its
            // destruction is dropped.
            if (O* live = target.Get())
                write(*live, value);
        },
        delay);
    // With a duration of 0 or less the end value has already been written inside Create, before
    // this line, so the callback can't depend on the target being set and does its own check.
    tween->SetTarget(object);
    // The test is made at compile time because drawnValues is asked of sprites only; for the other
    // object types this statement is not instantiated.
    if constexpr (std::is_same_v<O, Engine::SpriteRenderer>)
        tween->SetStepTouches(object, object.drawnValues());
    return tween;
}

} // namespace

std::shared_ptr<IEasingCoroutine> EasingExtensions::DoPosition(Engine::Transform& transform,
                                                               Vector3 targetPosition, float duration,
                                                               float delay) {
    // The tween is tied to the game object, and the write function fetches the transform from it
    // at each step, so no reference to the transform is kept.
    return Tween<VectorEasingCoroutine3>(
        transform.gameObject(), transform.position(), targetPosition, duration, delay,
        [](GameObject& object, Vector3 value) { object.transform().SetPosition(value); });
}

std::shared_ptr<IEasingCoroutine> EasingExtensions::DoPosition(Engine::Transform& transform,
                                                               Engine::Transform& targetTransform,
                                                               float duration, float delay) {
    Ref<GameObject> moved(&transform.gameObject());
    Ref<GameObject> target(&targetTransform.gameObject());
    // The start is fixed here while the end stays open, so the path bends when the target moves.
    const Vector3 start = transform.position();
    // The routine is tied to the moved object; losing the target must end it as well, which
    // the step does through a weak handle to itself (filled once the routine exists).
    auto self = std::make_shared<std::weak_ptr<IEasingCoroutine>>();
    // A fraction from 0 to 1 is tweened because the end point is known only when a step runs.
    std::shared_ptr<IEasingCoroutine> tween = EasingManager::DoFloat(
        0, 1, duration,
        [moved, target, start, self](float v) {
            GameObject* object = moved.Get();
            GameObject* goal = target.Get();
            if (!object || !goal) {
                // The handle may be empty here, since a tween with no duration runs this callback
                // inside DoFloat, before self is filled. It is weak because the routine owns this
                // callback, and a strong handle would make the routine keep itself alive.
                if (std::shared_ptr<IEasingCoroutine> handle = self->lock())
                    handle->Stop();
                return;
            }
            // Weighted so that v = 1 lands exactly on the target.
            const Vector3 end = goal->transform().position();
            // With a start x of 2 and a target x of 10, v = 0.25 gives 1.5 + 2.5 = 4. If the
            // target has moved to 20 by v = 0.5, that step gives 1 + 10 = 11.
            object->transform().SetPosition(start * (1 - v) + end * v);
        },
        delay);
    *self = tween;
    tween->SetTarget(transform.gameObject());
    return tween;
}

std::shared_ptr<IEasingCoroutine> EasingExtensions::DoAnchorPosition(Engine::RectTransform& rect,
                                                                     Engine::Vector2 targetPosition,
                                                                     float duration, float delay) {
    const Engine::Vector2 anchored = rect.anchoredPosition();
    // The depth travels as the third component with the same value at both ends, so each step
    // knows which local z to hold.
    const float depth = rect.gameObject().transform().localPosition().z;
    return Tween<VectorEasingCoroutine3>(rect, Vector3{anchored.x, anchored.y, depth},
                                         Vector3{targetPosition.x, targetPosition.y, depth}, duration, delay,
                                         [](Engine::RectTransform& target, Vector3 value) {
                                             target.SetAnchoredPosition({value.x, value.y});
                                             Engine::Transform& place = target.gameObject().transform();
                                             // The local position is read after the anchored
                                             // position is set, so x and y are the current ones
                                             // and only z is put back. The comparison spares a
                                             // second transform write when the depth already
                                             // matches.
                                             Vector3 local = place.localPosition();
                                             if (local.z != value.z)
                                                 place.SetLocalPosition({local.x, local.y, value.z});
                                         });
}

std::shared_ptr<IEasingCoroutine> EasingExtensions::DoSizeDelta(Engine::RectTransform& rect,
                                                                Engine::Vector2 targetSizeDelta,
                                                                float duration, float delay) {
    // Unlike the anchored move there is no depth to hold, so two components are enough.
    return Tween<VectorEasingCoroutine2>(
        rect, rect.sizeDelta(), targetSizeDelta, duration, delay,
        [](Engine::RectTransform& target, Engine::Vector2 value) { target.SetSizeDelta(value); });
}

std::shared_ptr<IEasingCoroutine> EasingExtensions::DoLocalScale(Engine::Transform& transform,
                                                                 Vector3 targetScale, float duration,
                                                                 float delay) {
    return Tween<VectorEasingCoroutine3>(
        transform.gameObject(), transform.localScale(), targetScale, duration, delay,
        [](GameObject& object, Vector3 value) { object.transform().SetLocalScale(value); });
}

std::shared_ptr<IEasingCoroutine> EasingExtensions::DoColor(Engine::SpriteRenderer& material,
                                                            std::string_view property, Color color,
                                                            float duration, float delay) {
    return DoColor(material, Engine::SpriteRenderer::PropertyToID(property), color, duration, delay);
}

std::shared_ptr<IEasingCoroutine> EasingExtensions::DoColor(Engine::SpriteRenderer& material, int propertyId,
                                                            Color color, float duration, float delay) {
    // The start colour is read from the same property id that the steps write, so the first step
    // continues from what the material holds now.
    return Tween<ColorEasingCoroutine>(material, material.GetColor(propertyId), color, duration, delay,
                                       [propertyId](Engine::SpriteRenderer& renderer, Color value) {
                                           renderer.SetColor(propertyId, value);
                                       });
}

std::shared_ptr<IEasingCoroutine> EasingExtensions::DoFloat(Engine::SpriteRenderer& material,
                                                            std::string_view property, float value,
                                                            float duration, float delay) {
    return DoFloat(material, Engine::SpriteRenderer::PropertyToID(property), value, duration, delay);
}

std::shared_ptr<IEasingCoroutine> EasingExtensions::DoFloat(Engine::SpriteRenderer& material, int propertyId,
                                                            float value, float duration, float delay) {
    // The lambda's step is the tweened value itself, not a fraction: from 0.2 to 1 on the linear
    // curve, halfway through it is 0.6.
    return Tween<FloatEasingCoroutine>(
        material, material.GetFloat(propertyId), value, duration, delay,
        [propertyId](Engine::SpriteRenderer& renderer, float step) { renderer.SetFloat(propertyId, step); });
}

std::shared_ptr<IEasingCoroutine> EasingExtensions::DoAlpha(Engine::CanvasGroup& canvasGroup,
                                                            float targetAlpha, float duration, float delay) {
    // Values are passed on without clamping. A linear fade from 0 to 1 over 1 second whose last
    // step lands at 1.02 seconds hands over 1.02 and then exactly 1; overshooting curves can leave
    // the range earlier as well.
    return Tween<FloatEasingCoroutine>(
        canvasGroup, canvasGroup.alpha(), targetAlpha, duration, delay,
        [](Engine::CanvasGroup& group, float alpha) { group.SetAlpha(alpha); });
}

std::shared_ptr<IEasingCoroutine> EasingExtensions::DoAlpha(Engine::Graphic& graphic, float targetAlpha,
                                                            float duration, float delay) {
    // Only the alpha is captured as the start; the write goes through the helper that takes the
    // graphic itself.
    return Tween<FloatEasingCoroutine>(
        graphic, graphic.color().a, targetAlpha, duration, delay,
        [](Engine::Graphic& target, float alpha) { Extensions::ColorExtensions::SetAlpha(target, alpha); });
}

std::shared_ptr<IEasingCoroutine> EasingExtensions::DoAlpha(Engine::SpriteRenderer& spriteRederer,
                                                            float targetAlpha, float duration, float delay) {
    return Tween<FloatEasingCoroutine>(
        spriteRederer, spriteRederer.color().a, targetAlpha, duration, delay,
        [](Engine::SpriteRenderer& renderer, float alpha) {
            // The colour is read back from the renderer at each step and only its alpha replaced.
            // Tweening a whole colour captured at the start would overwrite tints set by other
            // code while the fade runs.
            renderer.SetColor(Extensions::ColorExtensions::SetAlpha(renderer.color(), alpha));
        });
}

std::shared_ptr<IEasingCoroutine> EasingExtensions::DoVolume(Engine::AudioSource& audioSource,
                                                             float targetVolume, float duration,
                                                             float delay) {
    // The start is the source's volume at the call, so a fade begun during another one continues
    // from the level reached so far.
    return Tween<FloatEasingCoroutine>(
        audioSource, audioSource.volume(), targetVolume, duration, delay,
        [](Engine::AudioSource& source, float volume) { source.SetVolume(volume); });
}

std::shared_ptr<EasingJobAnimation>
EasingExtensions::DoPositionJob(Engine::Transform& transform, Engine::Transform& targetTransform,
                                float duration, float delay, bool useUnscaledTime, EasingType easingType) {
    // The record is built before the host is looked up, so callers get a non-null result on both
    // paths and can set its finish action without a test.
    auto animation = std::allocate_shared<PositionEasingJobAnimation>(
        Engine::RecyclingAllocator<PositionEasingJobAnimation>{}, transform, targetTransform, duration, delay,
        useUnscaledTime, easingType);
    EasingManager* host = EasingManager::instance();
    // An unregistered record is never stepped, so its finish action doesn't run either; callers
    // must not wait for it in a scene without a host.
    if (!host) {
        Engine::Log::Error("A batched position tween was started with no EasingManager in the scene");
        return animation;
    }
    host->PositionJobRunner().AddJobAnimaiton(animation);
    return animation;
}

// The null test comes first, so an empty handle counts as inactive and is never dereferenced.
bool EasingExtensions::ExistsAndActive(const std::shared_ptr<IEasingCoroutine>& handle) {
    return handle && handle->IsActive();
}

// A routine that has already ended is left alone, so callers may keep old handles and pass them
// here again.
void EasingExtensions::StopIfExists(const std::shared_ptr<IEasingCoroutine>& handle) {
    if (ExistsAndActive(handle))
        handle->Stop();
}

} // namespace Quellhorn::Core::Easing
