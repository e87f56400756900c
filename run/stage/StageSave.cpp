#include "run/stage/StageSave.h"

#include "run/stage/StageData.h"

namespace Quellhorn::Core {

void StageSave::Flush() {
    if (built)
        stages = runtimeStages;
}

void StageSave::Init() {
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
    onSelectedStageChanged.Invoke(index);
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
}

} // namespace Quellhorn::Core
