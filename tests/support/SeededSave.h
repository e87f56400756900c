#pragma once

#include <filesystem>

namespace Quellhorn::Testing {

// Writes into `folder` a save file that holds only the "QH Tutorial" record, marked completed, so
// that a game started there opens on the lobby with no tutorial over it, as a returning player's
// does. Everything else in the save starts fresh. False when the file could not be written.
bool WriteTutorialCompletedSave(const std::filesystem::path& folder);

} // namespace Quellhorn::Testing
