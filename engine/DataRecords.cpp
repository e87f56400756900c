/*
 * Holds one data folder for the whole process; while it is empty, Folder falls back to the
 * compiled-in QH_DATA_DIR.
 */
#include "engine/DataRecords.h"

namespace Quellhorn::Engine {

namespace {

// Built on first use, so start-up code in other files can call it.
std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}

} // namespace

std::filesystem::path DataRecords::Folder() {
    return Override().empty() ? std::filesystem::path(QH_DATA_DIR) : Override();
}

void DataRecords::SetFolder(const std::filesystem::path& folder) {
    Override() = folder;
}

} // namespace Quellhorn::Engine
