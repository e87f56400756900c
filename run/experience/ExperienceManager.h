#pragma once

#include "core/save/NameHash.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "run/experience/ExperienceData.h"

#include <cstdint>
#include <memory>

namespace Quellhorn::Core {

class ExperienceUI;
class StageSave;
struct PresetData;

// Counts the run's experience: the points inside the current level, the points the level needs
// and the level itself (0-based; the player sees it counted from 1). Every level gained plays
// "Level Up" and raises `onXpLevelChanged` once, so the ability manager can offer its cards; a gain
// worth several levels raises the first at once and each further one a moment of game time later.
// While the ability manager holds a level-up (its window is open) experience only accumulates:
// the next level is raised when the hold is released, so every level gets its own pick. The
// level, the points and the held level-up are mirrored into the "Stage" record at every change,
// so an interrupted run resumes with them and offers the held level-up again. One manager lives
// in each run scene, reached through the stage controller.
class ExperienceManager : public Engine::Component {
public:
    // The hash of the sound played at each level gained.
    inline static const int32_t LEVEL_UP_HASH = Save::NameHash("Level Up");
    // Game seconds between two levels raised by one big gain.
    static constexpr float LEVEL_UP_STEP = 0.001f;

    // Design-time: the experience table (null plays as an empty table) and the bar (may be empty).
    std::shared_ptr<const ExperienceData> experienceData;
    Engine::Ref<ExperienceUI> experienceUI;

    // Raised with the new level (0-based) once for every level gained.
    Engine::Event<int> onXpLevelChanged;

    // Points earned inside the current level.
    float XP() const { return xp; }
    void SetXP(float value) { xp = value; }
    // Points the current level needs.
    float TargetXP() const { return targetXP; }
    void SetTargetXP(float value) { targetXP = value; }
    // The current level, 0-based.
    int Level() const { return level; }
    void SetLevel(int value) { level = value; }

    // Starts the run's experience: at the testing preset's level when one is given (null for
    // none), else fresh or as the "Stage" record left it; the bar is filled on the next frame.
    void Init(const PresetData* testingPreset);
    // Adds `points` times the hero's experience multiplier and raises the levels they fill, unless
    // a level-up is held.
    void AddXP(float points);
    // The level just raised waits for its pick: further levels wait too.
    void HoldLevelUps();
    // The held level-up has been taken (or passed without a choice): the next filled level rises.
    void ReleaseLevelUps();
    // True while a level-up is held.
    bool IsLevelUpHeld() const { return levelUpHeld; }

private:
    float GetXP(int atLevel) const;
    void RaiseLevel();
    void RaiseFilledLevels();
    void SetHeld(bool held);
    void ShowProgress();
    Engine::Routine LevelUpRoutine();
    Engine::Routine ProgressNextFrame();
    Engine::Routine OfferHeldLevelNextFrame();

    float xp = 0;
    float targetXP = 0;
    int level = 0;
    bool levelUpHeld = false;
    std::shared_ptr<StageSave> stageSave;
    Engine::RoutineHandle levelUpRoutine;
};

} // namespace Quellhorn::Core
