/*
 * Keeps stage progress in two lists: the stored array, which Visit reads and writes, and a
 * run-time copy, through which the per-stage questions and changes go. Stages builds the copy on
 * first use, Entry finds or adds a stage's entry in it by id, and Flush copies it back, so a
 * per-stage change reaches the stored array only with the next Flush. The other stored fields have
 * no such copy.
 */
#include "run/stage/StageSave.h"

#include "engine/Log.h"
#include "run/stage/StageData.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace Quellhorn::Core {

void StageSave::Flush() {
    if (built)
        stages = runtimeStages;
}

void StageSave::Init() {
    // Called again later, this drops the run-time changes made since the last Flush.
    runtimeStages = stages;
    built = true;
}

std::vector<StageSaveData>& StageSave::Stages() {
    if (!built)
        Init();
    return runtimeStages;
}

StageSaveData& StageSave::Entry(const StageData& stage) {
    std::vector<StageSaveData>& list = Stages();
    for (StageSaveData& entry : list)
        if (entry.stageId == stage.Id())
            return entry;
    // A stage met for the first time starts locked, not won and with 0 attempts. Appending may
    // move the whole list in memory, so the callers here use the returned reference at once and
    // keep none.
    list.push_back({stage.Id(), false, false, 0});
    return list.back();
}

bool StageSave::IsStageUnlocked(const StageData& stage) {
    return Entry(stage).IsUnlocked();
}

void StageSave::UnlockStage(const StageData& stage) {
    Entry(stage).Unlock();
}

bool StageSave::IsStageCompleted(const StageData& stage) {
    return Entry(stage).IsCompleted();
}

void StageSave::CompleteStage(const StageData& stage) {
    Entry(stage).Complete();
}

void StageSave::IncrementStageAttempts(const StageData& stage) {
    Entry(stage).IncrementAttempts();
}

int32_t StageSave::GetStageAttempts(const StageData& stage) {
    return Entry(stage).AttemptsCount();
}

void StageSave::SetSelectedStageId(int32_t index) {
    selectedStageId = index;
    // The index is stored first, so a listener that asks SelectedStageId already gets the new one.
    onSelectedStageChanged.Invoke(index);
}

void StageSave::MendStoredEntries() {
    std::unordered_set<std::string_view> seen;
    size_t unnamed = 0, repeated = 0;
    auto kept = std::remove_if(stages.begin(), stages.end(), [&](const StageSaveData& entry) {
        if (entry.stageId.empty())
            return ++unnamed, true;
        if (!seen.insert(entry.stageId).second)
            return ++repeated, true;
        return false;
    });
    stages.erase(kept, stages.end());
    if (unnamed > 0)
        Engine::Log::Warning("{}: stages: dropped {} entries without a stageId", SAVE_NAME, unnamed);
    if (repeated > 0)
        Engine::Log::Warning("{}: stages: merged {} repeated entries into the first of their stage",
                             SAVE_NAME, repeated);
    if (maxReachedStageId < 0) {
        Engine::Log::Warning("{}: maxReachedStageId {} is negative; using 0", SAVE_NAME, maxReachedStageId);
        maxReachedStageId = 0;
    }
}

void StageSave::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("stages", stages);
    visitor.Field("maxReachedStageId", maxReachedStageId);
    visitor.Field("selectedStageId", selectedStageId);
    visitor.Field("isPlaying", isPlaying);
    visitor.Field("time", time);
    visitor.Field("resetAbilities", resetAbilities);
    visitor.Field("xpLevel", xpLevel);
    visitor.Field("xp", xp);
    visitor.Field("enemiesKilled", enemiesKilled);
    visitor.Field("loadedBefore", loadedBefore);
    visitor.Field("levelUpPending", levelUpPending);
    // Comes after the fields because the mending works on stages and maxReachedStageId as read; a
    // write skips it.
    if (visitor.IsReading())
        MendStoredEntries();
}

} // namespace Quellhorn::Core
