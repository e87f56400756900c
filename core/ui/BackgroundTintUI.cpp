#include "core/ui/BackgroundTintUI.h"

#include "core/easing/EasingExtensions.h"
#include "core/extensions/ColorExtensions.h"
#include "engine/ui/UiImage.h"

namespace Quellhorn::Core::UI {

using Easing::EasingExtensions;

void BackgroundTintUI::Show(bool instantly) {
    EasingExtensions::StopIfExists(alphaRoutine);
    alphaRoutine.reset();
    Engine::UiImage* overlay = image.Get();
    if (!overlay)
        return;
    overlay->SetEnabled(true);
    if (instantly || duration <= 0) {
        Extensions::ColorExtensions::SetAlpha(*overlay, alpha);
        return;
    }
    alphaRoutine = EasingExtensions::DoAlpha(*overlay, alpha, duration)->SetUnscaledTime(true);
}

void BackgroundTintUI::Hide(bool instantly) {
    EasingExtensions::StopIfExists(alphaRoutine);
    alphaRoutine.reset();
    Engine::UiImage* overlay = image.Get();
    if (!overlay)
        return;
    // A fade of no length would end inside the call that makes it, before its finish action
    // could be set; the instant path disables the image instead.
    if (instantly || duration <= 0) {
        Extensions::ColorExtensions::SetAlpha(*overlay, 0);
        overlay->SetEnabled(false);
        return;
    }
    Engine::Ref<Engine::UiImage> faded = image;
    alphaRoutine =
        EasingExtensions::DoAlpha(*overlay, 0, duration)->SetUnscaledTime(true)->SetOnFinish([faded] {
            if (Engine::UiImage* shown = faded.Get())
                shown->SetEnabled(false);
        });
}

} // namespace Quellhorn::Core::UI
