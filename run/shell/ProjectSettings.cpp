/*
 * Reads the record of scene names from its file in the data folder.
 */
#include "run/shell/ProjectSettings.h"

#include "engine/DataRecords.h"

namespace Quellhorn::Core {

ProjectSettings ProjectSettings::Load() {
    return Engine::DataRecords::Load<ProjectSettings>(DATA_PATH);
}

} // namespace Quellhorn::Core
