#include "engine/DataRecords.h"

namespace Quellhorn::Engine {

std::filesystem::path DataRecords::Folder() {
    return std::filesystem::path(QH_DATA_DIR);
}

} // namespace Quellhorn::Engine
