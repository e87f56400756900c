/*
 * Mirrors the loading progress channel onto a slider and two labels. Enabling subscribes and then
 * pulls the stored values once; after that the channel's events drive the same two handlers until
 * the component is disabled.
 */
#include "run/shell/LoadingScreenBehavior.h"

#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "run/shell/LoadingProgressReporter.h"

#include <cmath>
#include <string>

namespace Quellhorn::UI {

std::string LoadingScreenBehavior::PercentText(float progress) {
    // A float times 100 fits a double exactly, which is what lets the tie test below compare with
    // 0.5 for equality.
    double exact = static_cast<double>(progress) * 100.0;
    // Rounds ties up at first: 0.125 gives 12.5 and then 13, which is odd and steps back to 12,
    // while 0.375 gives 37.5 and then 38, which stays.
    double percent = std::floor(exact + 0.5);
    // Ties go to the even integer: 0.125 shows 12, 0.375 shows 38.
    if (percent - exact == 0.5 && std::fmod(percent, 2.0) != 0.0)
        percent -= 1.0;
    return std::to_string(static_cast<long long>(percent)) + "%";
}

void LoadingScreenBehavior::OnEnable() {
    LoadingProgressReporter::OnProgressChanged().Add(this, &LoadingScreenBehavior::HandleProgressChanged);
    LoadingProgressReporter::OnStatusChanged().Add(this, &LoadingScreenBehavior::HandleStatusChanged);
    // Subscribing delivers only later reports, so the current values are fetched by hand.
    HandleProgressChanged(LoadingProgressReporter::Progress());
    HandleStatusChanged(LoadingProgressReporter::Status());
}

void LoadingScreenBehavior::OnDisable() {
    LoadingProgressReporter::OnProgressChanged().Remove(this, &LoadingScreenBehavior::HandleProgressChanged);
    LoadingProgressReporter::OnStatusChanged().Remove(this, &LoadingScreenBehavior::HandleStatusChanged);
}

void LoadingScreenBehavior::HandleProgressChanged(float progress) {
    if (Engine::Slider* bar = progressBar.Get())
        bar->SetValue(progress);
    if (Engine::Label* label = percentLabel.Get())
        label->SetText(PercentText(progress));
}

void LoadingScreenBehavior::HandleStatusChanged(const std::string& status) {
    if (Engine::Label* label = statusLabel.Get())
        label->SetText(status);
}

} // namespace Quellhorn::UI
