/*
 * Moves one record between its JSON text and a live object. Text is decoded on request and encoded
 * again at a flush only after that, so `isReassembled` decides whether the flush may replace the
 * text.
 */
#include "core/save/SaveCell.h"

#include "engine/Log.h"

#include <fmt/format.h>

namespace Quellhorn::Core::Save {

SaveCell::SaveCell(int32_t cellHash, std::optional<std::string> storedJson)
    : hash(cellHash), json(std::move(storedJson)), isReassembled(false) {}

SaveCell::SaveCell(int32_t cellHash, std::shared_ptr<ISave> record)
    : hash(cellHash), save(std::move(record)), isReassembled(true) {}

void SaveCell::Flush() {
    if (save)
        save->Flush();
    if (isReassembled && save)
        json = Engine::Json::ToText(*save, Engine::Json::Style::Compact);
}

void SaveCell::Reconstruct(RecordFactory make, std::string_view name) {
    isReassembled = true;
    save.reset();
    // The cell already counts as decoded here, so it stays without a record until
    // SaveDatabase::GetSave puts a default one in.
    if (!json || json->empty())
        return;
    std::shared_ptr<ISave> record = make();
    const std::string label = name.empty() ? std::to_string(hash) : fmt::format("\"{}\"", name);
    if (!Engine::Json::FromText(*json, *record, "save record " + label))
        Engine::Log::Error("Save record {} could not be read whole; what it lacks starts from the defaults",
                           label);
    save = std::move(record);
}

} // namespace Quellhorn::Core::Save
