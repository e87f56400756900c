#pragma once

#include "run/stage/StageData.h"

#include <string_view>
#include <vector>

namespace Quellhorn::Core {

// The design-time list of the stages in play order, read from data/stages.json. During a run a
// stage is addressed by its index here; saves name it by its id.
struct StagesDatabase {
    // The file of the shipped list, relative to the data folder.
    static constexpr const char* DATA_PATH = "stages.json";

    // Every stage, in play order.
    std::vector<StageData> stages;

    // The shipped list; a broken file is logged and gives what could be read.
    static StagesDatabase Load();

    // The number of stages.
    int StagesCount() const { return static_cast<int>(stages.size()); }
    // The stage at `index`, or null when the index is outside the list. Valid while the list lives.
    const StageData* GetStage(int index) const;
    // The first stage whose id is `id`, or null.
    const StageData* FindStage(std::string_view id) const;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) { visitor.Field("stages", stages); }
};

} // namespace Quellhorn::Core
