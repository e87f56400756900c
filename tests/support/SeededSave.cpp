/*
 * Writes a save file whose single record marks the tutorial as completed, by serialising an
 * in-memory image to bytes and storing them under the file name the save manager defines.
 */
#include "tests/support/SeededSave.h"

#include "core/save/NameHash.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveStream.h"
#include "meta/records/TutorialSave.h"

#include <fstream>
#include <string>
#include <vector>

namespace Quellhorn::Testing {

bool WriteTutorialCompletedSave(const std::filesystem::path& folder) {
    Core::Save::SaveStreamImage image;
    Core::Save::StoredCell cell;
    // The record is identified by the hash of its name, not by the name itself.
    cell.hash = Core::Save::NameHash(Meta::Records::TutorialSave::SAVE_NAME);
    cell.json = R"({"completed":true,"lastStepIndex":0})";
    cell.isReassembled = true;
    image.cells.push_back(cell);
    image.capacity = 4;
    image.version = 1;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!Core::Save::SaveStream::Write(image, bytes, error))
        return false;
    // An earlier save is replaced; if the file cannot be opened, the stream's failed state makes
    // the result false.
    std::ofstream file(folder / Core::Save::SaveManager::SAVE_FILE_NAME, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace Quellhorn::Testing
