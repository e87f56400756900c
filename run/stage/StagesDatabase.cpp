/*
 * Loads the stage list and looks stages up by play-order index or by id, handing out pointers into
 * the list itself.
 */
#include "run/stage/StagesDatabase.h"

#include "engine/DataRecords.h"
#include "engine/Log.h"

namespace Quellhorn::Core {

StagesDatabase StagesDatabase::Load() {
    StagesDatabase database = Engine::DataRecords::Load<StagesDatabase>(DATA_PATH);
    // A stage of an unknown kind is only logged and stays in the list, so the indices of the
    // stages after it don't shift.
    for (size_t i = 0; i < database.stages.size(); ++i)
        if (!IsKnownStageType(database.stages[i].stageType))
            Engine::Log::Error("{}: stages[{}].stageType: no kind of field {}; the stage can't be played",
                               DATA_PATH, i, static_cast<int>(database.stages[i].stageType));
    return database;
}

const StageData* StagesDatabase::GetStage(int index) const {
    // The range is checked before the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= StagesCount())
        return nullptr;
    return &stages[static_cast<size_t>(index)];
}

const StageData* StagesDatabase::FindStage(std::string_view id) const {
    for (const StageData& stage : stages)
        if (stage.Id() == id)
            return &stage;
    return nullptr;
}

} // namespace Quellhorn::Core
