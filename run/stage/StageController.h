#pragma once

#include "engine/Component.h"
#include "run/stage/StageData.h"

#include <memory>

namespace Quellhorn::Core {

// The hub of the run scene. Here it keeps the stage being played, which outlives the run scene so
// that the return to the lobby can still read the stage's music flag; it is cleared at every
// engine start.
class StageController : public Engine::Component {
public:
    // The stage of the run being played or just left, or null before the first run.
    static const StageData* Stage();
    // Sets the stage of the run; the controller keeps its own copy, so `stage` may go away.
    static void SetStage(const StageData* stage);
};

} // namespace Quellhorn::Core
