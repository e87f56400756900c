#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>
#include <string>

namespace Quellhorn::Engine {
class Label;
}

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core {

class StageSave;

// The stage clock of the in-run screen: every frame it reads the stage timeline's time from the
// run's director and, whenever the whole second changes, shows it as minutes and seconds and
// writes it into the "Stage" record, from which an interrupted run resumes. It owns the one fade
// of its label.
class UITimer : public Engine::Component {
public:
    // Game seconds of the label's fades.
    static constexpr float FADE_DURATION = 0.3f;

    // Design-time: the label the time is shown in.
    Engine::Ref<Engine::Label> timerText;

    // `seconds` of stage time as "mm:ss": two-digit minutes and seconds, whole hours left out.
    static std::string Format(double seconds);

    // Activates the timer and fades its label in.
    void Show();
    // Fades the label out and deactivates the timer at the end.
    void Hide();

    // Fetches the "Stage" record.
    void OnCreate() override;
    // Shows and records the director's time when its second has changed.
    void OnUpdate() override;

private:
    std::shared_ptr<StageSave> stageSave;
    // The seconds part (0 to 59) last shown; -1 before the first frame.
    int lastSeconds = -1;
    std::shared_ptr<Easing::IEasingCoroutine> fade;
};

} // namespace Quellhorn::Core
