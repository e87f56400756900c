/*
 * Drives the stage clock from the director's time, not from a count of its own, so it follows the
 * timeline wherever that stands. OnUpdate does its work only when the displayed second differs
 * from the last one, and then updates label and record together.
 */
#include "run/ui/UITimer.h"

#include "core/easing/EasingExtensions.h"
#include "core/save/ISaveManager.h"
#include "engine/GameObject.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Label.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"

#include <cmath>
#include <cstdio>

namespace Quellhorn::Core {

std::string UITimer::Format(double seconds) {
    // NaN, infinity, zero and negative times become 00:00; testing first also keeps the cast
    // defined. 125.9 gives 125 and so 02:05, and 3725 also gives 02:05, as its hour is dropped.
    const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(whole / 60 % 60),
                  static_cast<int>(whole % 60));
    return text;
}

void UITimer::OnCreate() {
    if (Save::ISaveManager* saves = GameController::SaveManager())
        stageSave = saves->GetSave<StageSave>(StageSave::SAVE_NAME);
}

void UITimer::OnUpdate() {
    const Engine::TimelinePlayer* director = StageController::Director();
    if (!director)
        return;
    const double time = director->time();
    const int seconds =
        std::isfinite(time) && time > 0 ? static_cast<int>(static_cast<long long>(time) % 60) : 0;
    if (seconds == lastSeconds)
        return;
    lastSeconds = seconds;
    if (timerText)
        timerText->SetText(Format(time));
    // The record gets the time with its fraction, but only when the second changes, so it can lag
    // the director by up to a second.
    if (stageSave)
        stageSave->time = static_cast<float>(time);
}

void UITimer::Show() {
    Easing::EasingExtensions::StopIfExists(fade);
    gameObject().SetActive(true);
    if (timerText)
        fade = Easing::EasingExtensions::DoAlpha(*timerText, 1, FADE_DURATION);
}

void UITimer::Hide() {
    Easing::EasingExtensions::StopIfExists(fade);
    // The fade may end after the timer has been destroyed, so the callback tests a Ref.
    Engine::Ref<UITimer> self = this;
    if (!timerText) {
        gameObject().SetActive(false);
        return;
    }
    fade = Easing::EasingExtensions::DoAlpha(*timerText, 0, FADE_DURATION)->SetOnFinish([self] {
        if (self)
            self->gameObject().SetActive(false);
    });
}

} // namespace Quellhorn::Core
