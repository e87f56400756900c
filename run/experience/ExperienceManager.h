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
// worth several levels raises the first at once and each further one a moment of game time later,
// which in play means after the previous level-up window has closed (it stops time). The level
// and points are mirrored into the "Stage" record at every change so an interrupted run resumes
// with them. One manager lives in each run scene, reached through the stage controller.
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
    // Adds `points` times the hero's experience multiplier and raises the levels they fill.
    void AddXP(float points);

private:
    float GetXP(int atLevel) const;
    void RaiseLevel();
    void ShowProgress();
    Engine::Routine LevelUpRoutine();
    Engine::Routine ProgressNextFrame();

    float xp = 0;
    float targetXP = 0;
    int level = 0;
    std::shared_ptr<StageSave> stageSave;
    Engine::RoutineHandle levelUpRoutine;
};

} // namespace Quellhorn::Core
