/*
 * Turns collected points into levels. AddXP adds to `xp`, and RaiseFilledLevels then picks between
 * a single RaiseLevel and a routine that raises several. `levelUpHeld` blocks both until
 * ReleaseLevelUps checks the points again. Init must come first: `targetXP` starts at 0, which any
 * gain would fill.
 */
#include "run/experience/ExperienceManager.h"

#include "core/audio/IAudioManager.h"
#include "core/save/ISaveManager.h"
#include "engine/Log.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/stage/PresetData.h"
#include "run/stage/StageSave.h"
#include "run/ui/ExperienceUI.h"

#include <limits>

namespace Quellhorn::Core {

float ExperienceManager::GetXP(int atLevel) const {
    return experienceData ? experienceData->GetXP(atLevel) : std::numeric_limits<float>::infinity();
}

void ExperienceManager::Init(const PresetData* testingPreset) {
    if (Save::ISaveManager* saves = GameController::SaveManager())
        stageSave = saves->GetSave<StageSave>(StageSave::SAVE_NAME);
    if (!stageSave)
        stageSave = std::make_shared<StageSave>();
    xp = 0;
    level = 0;
    levelUpHeld = false;
    if (testingPreset) {
        level = testingPreset->xpLevel;
        stageSave->levelUpPending = false;
    } else if (stageSave->resetAbilities) {
        stageSave->xpLevel = 0;
        stageSave->xp = 0;
        stageSave->levelUpPending = false;
    } else {
        level = stageSave->xpLevel;
        xp = stageSave->xp;
        levelUpHeld = stageSave->levelUpPending;
    }
    targetXP = GetXP(level);
    StartRoutine(ProgressNextFrame());
    // The pick a closed process left open: offered again once the run's listeners are in place.
    if (levelUpHeld)
        StartRoutine(OfferHeldLevelNextFrame());
    if (experienceUI)
        experienceUI->SetLevelText(level + 1);
}

Engine::Routine ExperienceManager::ProgressNextFrame() {
    co_await Engine::WaitFrame();
    ShowProgress();
}

Engine::Routine ExperienceManager::OfferHeldLevelNextFrame() {
    co_await Engine::WaitFrame();
    // Tested again because the hold may have been released during the frame waited.
    if (levelUpHeld)
        onXpLevelChanged(level);
}

void ExperienceManager::AddXP(float points) {
    const PlayerBehavior* hero = PlayerBehavior::Player();
    xp += (hero ? hero->XPMultiplier() : 1.0f) * points;
    if (stageSave)
        stageSave->xp = xp;
    RaiseFilledLevels();
    ShowProgress();
}

void ExperienceManager::RaiseFilledLevels() {
    if (levelUpHeld || !(xp >= targetXP))
        return;
    // True when the points fill this level and the next. If they need 10 and 15, 12 points raise
    // one level here and leave 2, while 25 start the routine.
    if (xp >= GetXP(level + 1) + targetXP) {
        // One routine raises the levels of every gain that arrives while it runs.
        if (!levelUpRoutine.IsRunning())
            levelUpRoutine = StartRoutine(LevelUpRoutine());
    } else {
        RaiseLevel();
    }
}

void ExperienceManager::HoldLevelUps() {
    SetHeld(true);
}

void ExperienceManager::ReleaseLevelUps() {
    if (!levelUpHeld)
        return;
    SetHeld(false);
    RaiseFilledLevels();
    ShowProgress();
}

void ExperienceManager::SetHeld(bool held) {
    levelUpHeld = held;
    if (stageSave)
        stageSave->levelUpPending = held;
}

// The order matters: the old target is subtracted before the new one replaces it, and the event
// comes last, so listeners find the level, points and record up to date and may hold further
// level-ups from inside it.
void ExperienceManager::RaiseLevel() {
    ++level;
    xp -= targetXP;
    if (stageSave) {
        stageSave->xpLevel = level;
        stageSave->xp = xp;
    }
    targetXP = GetXP(level);
    if (experienceUI)
        experienceUI->SetLevelText(level + 1);
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(LEVEL_UP_HASH, 1, 1);
    onXpLevelChanged(level);
}

Engine::Routine ExperienceManager::LevelUpRoutine() {
    // A listener that holds the level-up ends the loop at the next test; the points left over stay
    // in `xp` for ReleaseLevelUps to raise.
    while (xp >= targetXP && !levelUpHeld) {
        RaiseLevel();
        co_await Engine::WaitSeconds(LEVEL_UP_STEP);
    }
    ShowProgress();
}

void ExperienceManager::ShowProgress() {
    // An empty table has an infinite target, so finite points show as 0. During a hold `xp` can
    // pass the target, giving a value above 1.
    if (experienceUI)
        experienceUI->SetProgress(xp / targetXP);
}

} // namespace Quellhorn::Core
