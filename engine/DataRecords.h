#pragma once

#include "engine/Json.h"

#include <filesystem>
#include <string_view>

namespace Quellhorn::Engine {

// The design-time records of the game: JSON files in the data folder of the source tree (the
// databases of currencies and upgrades, tuning of scenes). Scene builders read them here by a path
// relative to that folder. A broken or missing file is logged with its path (and the key at fault)
// and the record keeps the defaults of whatever could not be read, so a scene still builds.
namespace DataRecords {

// The data folder: the source tree's, unless SetFolder named another.
std::filesystem::path Folder();
// Reads the records from `folder` from now on (a test's own data); an empty path goes back to the
// source tree's folder.
void SetFolder(const std::filesystem::path& folder);

// Fills `record` from the file at `relativePath` inside the data folder; false (and a logged
// error) when the file is missing or any part of it cannot be read.
template <Record R> bool Load(std::string_view relativePath, R& record) {
    return Json::LoadFile(Folder() / std::filesystem::path(relativePath), record);
}

// A record of type R read from `relativePath`, starting from R's defaults.
template <Record R> R Load(std::string_view relativePath) {
    R record{};
    Load(relativePath, record);
    return record;
}

} // namespace DataRecords

} // namespace Quellhorn::Engine
