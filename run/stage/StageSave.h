#pragma once

#include "core/save/ISave.h"
#include "engine/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quellhorn::Core {

struct StageData;

// The saved progress on one stage, found by the stage's id.
struct StageSaveData {
    // The id of the stage.
    std::string stageId;
    // Whether the stage has been opened.
    bool isUnlocked = false;
    // Whether the stage has been won at least once.
    bool isCompleted = false;
    // Runs started on the stage.
    int32_t attemptsCount = 0;

    void Unlock() { isUnlocked = true; }
    void Complete() { isCompleted = true; }
    void IncrementAttempts() { ++attemptsCount; }
    const std::string& StageId() const { return stageId; }
    bool IsUnlocked() const { return isUnlocked; }
    bool IsCompleted() const { return isCompleted; }
    int32_t AttemptsCount() const { return attemptsCount; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("stageId", stageId);
        visitor.Field("isUnlocked", isUnlocked);
        visitor.Field("isCompleted", isCompleted);
        visitor.Field("attemptsCount", attemptsCount);
    }
};

// The save record "Stage": the progress on every stage the player has met, the stage selected in
// the lobby, and the state of the run in progress (its timeline time, experience and kills), from
// which an interrupted run is continued. The per-stage entries are worked on in a run-time list
// that is copied back into the stored array before every write; the list is built from the array
// on first use, so a write before any use keeps the array as it was read.
class StageSave : public Save::ISave {
public:
    // The record's name in the save.
    static constexpr const char* SAVE_NAME = "Stage";

    // Stored: the per-stage entries as of the last write.
    std::vector<StageSaveData> stages;
    // Stored, obsolete: set only by SetMaxReachedStageId.
    int32_t maxReachedStageId = 0;
    // Stored: the index of the selected stage in the stage list.
    int32_t selectedStageId = 0;
    // Stored: a run was started and has not ended.
    bool isPlaying = false;
    // Stored: seconds of stage timeline reached by the run in progress.
    float time = 0;
    // Stored: true for a fresh run, false when an interrupted run is continued.
    bool resetAbilities = false;
    // Stored: the run's experience level and points.
    int32_t xpLevel = 0;
    float xp = 0;
    // Stored: the run's kill count.
    int32_t enemiesKilled = 0;
    // Stored: set once the shell has started with this save.
    bool loadedBefore = false;
    // Stored: the run's last level gained still waits for its pick; a continued run offers it again.
    bool levelUpPending = false;

    // Raised with the new index by every SetSelectedStageId, changed or not.
    Engine::Event<int32_t> onSelectedStageChanged;

    // Copies the run-time list into `stages`; leaves `stages` alone when the list was never built.
    void Flush() override;
    // Rebuilds the run-time list from `stages`.
    virtual void Init();
    // Whether `stage` has been opened; adds its entry when it has none.
    virtual bool IsStageUnlocked(const StageData& stage);
    // Opens `stage`.
    virtual void UnlockStage(const StageData& stage);
    // Whether `stage` has been won; adds its entry when it has none.
    virtual bool IsStageCompleted(const StageData& stage);
    // Marks `stage` as won.
    virtual void CompleteStage(const StageData& stage);
    // Counts one more run on `stage`.
    virtual void IncrementStageAttempts(const StageData& stage);
    // The runs started on `stage`; adds its entry when it has none.
    virtual int32_t GetStageAttempts(const StageData& stage);

    // Stores the selected index, then raises onSelectedStageChanged.
    void SetSelectedStageId(int32_t index);
    // Obsolete: stores the furthest stage index reached.
    void SetMaxReachedStageId(int32_t index) { maxReachedStageId = index; }

    int32_t SelectedStageId() const { return selectedStageId; }
    int32_t MaxReachedStageId() const { return maxReachedStageId; }
    bool IsFirstStageSelected() const { return selectedStageId == 0; }
    bool IsMaxReachedStageSelected() const { return maxReachedStageId == selectedStageId; }
    bool IsPlaying() const { return isPlaying; }
    void SetIsPlaying(bool value) { isPlaying = value; }
    float Time() const { return time; }
    void SetTime(float value) { time = value; }
    bool ResetStageData() const { return resetAbilities; }
    void SetResetStageData(bool value) { resetAbilities = value; }
    int32_t XPLEVEL() const { return xpLevel; }
    void SetXPLEVEL(int32_t value) { xpLevel = value; }
    float XP() const { return xp; }
    void SetXP(float value) { xp = value; }
    int32_t EnemiesKilled() const { return enemiesKilled; }
    void SetEnemiesKilled(int32_t value) { enemiesKilled = value; }
    // The run-time list of per-stage entries, built on first use.
    std::vector<StageSaveData>& Stages();

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) override;

private:
    // The entry of `stage`, appended when it has none; valid until the next entry is added.
    StageSaveData& Entry(const StageData& stage);
    // After a read: keeps the first entry of each stage, drops entries without a stage id and
    // raises a negative maxReachedStageId to 0, each logged as a warning.
    void MendStoredEntries();

    std::vector<StageSaveData> runtimeStages;
    bool built = false;
};

} // namespace Quellhorn::Core
