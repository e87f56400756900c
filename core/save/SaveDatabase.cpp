/*
 * Keeps the records in two vectors that share the same cells: lookups and appends work on
 * `saveCellsList`, while loading fills `saveCells` and the preferences text is written from it.
 * After a load, Init must copy the array into the list before records are looked up. Before a
 * write, Flush must copy the list back and encode the live records, since both stored forms take
 * whatever text the cells hold.
 */
#include "core/save/SaveDatabase.h"

#include "core/save/NameHash.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <unordered_set>

namespace Quellhorn::Core::Save {

namespace {

// The preferences form of one cell.
struct PreferencesCell {
    int32_t hash = 0;
    std::string json;
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("hash", hash);
        visitor.Field("json", json);
    }
};

// The preferences form of the database.
struct PreferencesDatabase {
    std::string versionId;
    std::vector<PreferencesCell> saveCells;
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("versionId", versionId);
        visitor.Field("saveCells", saveCells);
    }
};

} // namespace

SaveDatabase SaveDatabase::FromStoredCells(std::vector<StoredCell> cells) {
    SaveDatabase database;
    database.saveCells.reserve(cells.size());
    // Only the first cell of a name is ever looked up, so later ones are dropped rather than
    // carried along into every save.
    std::unordered_set<int32_t> seen;
    size_t repeated = 0;
    for (StoredCell& cell : cells) {
        // The insert fails for a hash already seen: hashes 5, 9, 5 keep the first two cells and
        // count one repeat.
        if (!seen.insert(cell.hash).second) {
            ++repeated;
            continue;
        }
        database.saveCells.push_back(std::make_shared<SaveCell>(cell.hash, std::move(cell.json)));
    }
    if (repeated > 0)
        Engine::Log::Warning(
            "The save holds {} more records under names it already has; the first of each is "
            "kept",
            repeated);
    return database;
}

void SaveDatabase::Init() {
    for (const std::shared_ptr<SaveCell>& cell : saveCells)
        cell->SetReassembled(false);
    saveCellsList = saveCells;
    listCapacity = static_cast<int32_t>(saveCellsList.size());
    listVersion = 0;
}

void SaveDatabase::Flush() {
    saveCells = saveCellsList;
    for (const std::shared_ptr<SaveCell>& cell : saveCells)
        cell->Flush();
}

std::shared_ptr<ISave> SaveDatabase::GetSave(int32_t hash, RecordFactory make) {
    return GetSave(hash, make, {});
}

std::shared_ptr<ISave> SaveDatabase::GetSave(int32_t hash, RecordFactory make, std::string_view name) {
    for (const std::shared_ptr<SaveCell>& cell : saveCellsList) {
        if (cell->Hash() != hash)
            continue;
        if (!cell->IsReassembled())
            cell->Reconstruct(make, name);
        // Empty or missing text decodes to no record, so a default one is made and kept in the
        // cell, where later calls find it and the next flush encodes it.
        if (!cell->Save())
            cell->SetSave(make());
        return cell->Save();
    }
    // The cell and the caller share this record, so what the caller changes later reaches the text
    // at the next flush.
    std::shared_ptr<ISave> record = make();
    Append(std::make_shared<SaveCell>(hash, record));
    return record;
}

std::shared_ptr<ISave> SaveDatabase::GetSave(std::string_view uniqueName, RecordFactory make) {
    return GetSave(NameHash(uniqueName), make, uniqueName);
}

void SaveDatabase::Append(std::shared_ptr<SaveCell> cell) {
    // Counted apart from the vector's own capacity, whose growth depends on the standard library.
    // After a load of 3 cells the first append gives 6 and the fourth 12; from empty it goes 4, 8,
    // 16.
    if (static_cast<int32_t>(saveCellsList.size()) == listCapacity)
        listCapacity = listCapacity == 0 ? 4 : listCapacity * 2;
    saveCellsList.push_back(std::move(cell));
    ++listVersion;
}

// Encodes nothing itself: without a Flush before it, a new cell goes out with no text and a
// changed record with its old text.
SaveStreamImage SaveDatabase::StreamImage() const {
    SaveStreamImage image;
    image.cells.reserve(saveCellsList.size());
    for (const std::shared_ptr<SaveCell>& cell : saveCellsList)
        image.cells.push_back({cell->Hash(), cell->Json(), cell->IsReassembled()});
    image.capacity = listCapacity;
    image.version = listVersion;
    return image;
}

std::string SaveDatabase::ToPreferencesJson() const {
    PreferencesDatabase stored;
    stored.versionId = versionId.value_or("");
    for (const std::shared_ptr<SaveCell>& cell : saveCells)
        stored.saveCells.push_back({cell->Hash(), cell->Json().value_or("")});
    return Engine::Json::ToText(stored, Engine::Json::Style::Compact);
}

bool SaveDatabase::FromPreferencesJson(std::string_view text, SaveDatabase& database) {
    PreferencesDatabase stored;
    bool clean = Engine::Json::FromText(text, stored, "the preferences save");
    // Replaced even when the text read badly, so no cells from before the call mix with the ones
    // read.
    database = SaveDatabase();
    for (PreferencesCell& cell : stored.saveCells)
        database.saveCells.push_back(std::make_shared<SaveCell>(cell.hash, std::move(cell.json)));
    return clean;
}

} // namespace Quellhorn::Core::Save
