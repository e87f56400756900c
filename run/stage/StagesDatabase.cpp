#include "run/stage/StagesDatabase.h"

#include "engine/DataRecords.h"

namespace Quellhorn::Core {

StagesDatabase StagesDatabase::Load() {
    return Engine::DataRecords::Load<StagesDatabase>(DATA_PATH);
}

const StageData* StagesDatabase::GetStage(int index) const {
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
