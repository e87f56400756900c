/*
 * Fills two labels with the best daily score and the best endless loop count, each read from its
 * own save and put through its own format, every time Refresh runs.
 */
#include "meta/windows/LocalPersonalBestBehavior.h"

#include "core/extensions/TextFormat.h"
#include "core/save/ISaveManager.h"
#include "engine/ui/Label.h"
#include "meta/records/DailyChallengeSave.h"
#include "meta/records/LifetimeStatsSave.h"
#include "run/shell/GameController.h"

namespace Quellhorn::Meta::Windows {

void LocalPersonalBestBehavior::Refresh() {
    Core::Save::ISaveManager* saves = Core::GameController::SaveManager();
    // Without a save manager both labels keep the text they have.
    if (!saves)
        return;
    auto daily = saves->GetSave<Records::DailyChallengeSave>(Records::DailyChallengeSave::SAVE_NAME);
    auto lifetime = saves->GetSave<Records::LifetimeStatsSave>(Records::LifetimeStatsSave::SAVE_NAME);
    // A label is written only when it and its save both exist, so one missing pair never blocks
    // the other. With the default endless format, a best of 12 reads "Endless best: 12 loops".
    if (Engine::Label* label = dailyBestLabel.Get(); label && daily)
        label->SetText(Core::FillFormat(dailyFormat, daily->BestDailyScore()));
    if (Engine::Label* label = endlessBestLabel.Get(); label && lifetime)
        label->SetText(Core::FillFormat(endlessFormat, lifetime->EndlessLoopsBest()));
}

} // namespace Quellhorn::Meta::Windows
