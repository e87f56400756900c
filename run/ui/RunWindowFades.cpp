/*
 * Fades windows and settles the clock and the button focus around them. Both fade directions end
 * in `FadeInRealTime`, which replaces the fade in the caller's handle, so a window should pass the
 * same handle for opening and closing. Nothing is stored here: handle, group, stage record and
 * buttons all come from the caller.
 */
#include "run/ui/RunWindowFades.h"

#include "core/easing/EasingExtensions.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "run/stage/StageSave.h"

namespace Quellhorn::Core::UI {

void FadeInRealTime(std::shared_ptr<Easing::IEasingCoroutine>& fade, Engine::CanvasGroup* group, float alpha,
                    float duration, std::function<void()> onFinish) {
    // Stopped before the group is checked, so an earlier fade does not run on when there is no
    // group.
    Easing::EasingExtensions::StopIfExists(fade);
    if (!group) {
        if (onFinish)
            onFinish();
        return;
    }
    fade = Easing::EasingExtensions::DoAlpha(*group, alpha, duration)->SetUnscaledTime(true);
    if (onFinish)
        fade->SetOnFinish(std::move(onFinish));
}

void FadeInFromClear(std::shared_ptr<Easing::IEasingCoroutine>& fade, Engine::CanvasGroup* group,
                     float duration, std::function<void()> onFinish) {
    if (group)
        group->SetAlpha(0);
    FadeInRealTime(fade, group, 1, duration, std::move(onFinish));
}

void FadeOutThenDeactivate(std::shared_ptr<Easing::IEasingCoroutine>& fade, Engine::Component& window,
                           Engine::CanvasGroup* group, float duration, std::function<void()> onFinish) {
    // The callback outlives this call, so it keeps a `Ref` and looks the object up again when the
    // fade ends; `onFinish` runs even if the object is gone by then.
    Engine::Ref<Engine::GameObject> object = &window.gameObject();
    FadeInRealTime(fade, group, 0, duration, [object, onFinish = std::move(onFinish)] {
        if (Engine::GameObject* faded = object.Get())
            faded->SetActive(false);
        if (onFinish)
            onFinish();
    });
}

void ResumeTimeUnlessTheRunEnded(const StageSave* stageSave) {
    // Without a record nothing tells that the run has ended, so the clock starts.
    if (!stageSave || stageSave->isPlaying)
        Engine::Time::SetTimeScale(1);
}

Engine::Button* SelectFirstUsableUnlessOneIs(std::initializer_list<Engine::Button*> buttons) {
    auto usable = [](const Engine::Button* button) {
        return button && button->gameObject().activeInHierarchy() && button->enabled() &&
               button->IsInteractable();
    };
    Engine::EventSystem& events = Engine::EventSystem::Current();
    const Engine::GameObject* selected = events.currentSelectedGameObject();
    // A full pass looks for the current selection before anything is selected. With two usable
    // buttons and the second selected, a single pass would pull the focus back to the first.
    for (Engine::Button* button : buttons)
        if (usable(button) && selected == &button->gameObject())
            return button;
    for (Engine::Button* button : buttons)
        if (usable(button)) {
            events.SetSelectedGameObject(&button->gameObject());
            return button;
        }
    return nullptr;
}

} // namespace Quellhorn::Core::UI
