#pragma once

#include "core/save/ISave.h"
#include "core/save/SaveCell.h"
#include "core/save/SaveStream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core::Save {

// The whole save: every record of the game as a cell, in the order the records were first asked
// for. The working list is where records are looked up and appended; the cell array is its stored
// form, rebuilt from the list at every flush. The list's capacity and change count are tracked
// because the save file stores them, and they grow exactly as they always have so that files
// written by this build match those of earlier ones.
class SaveDatabase {
public:
    // Never set by the game; stored as null in the file, as "" in the preferences store.
    std::optional<std::string> versionId;
    // The stored form of the cells, in list order.
    std::vector<std::shared_ptr<SaveCell>> saveCells;
    // The working list of cells.
    std::vector<std::shared_ptr<SaveCell>> saveCellsList;

    // A database of the cells read from storage, not yet initialised; of cells that share a name
    // hash only the first is kept (logged as a warning).
    static SaveDatabase FromStoredCells(std::vector<StoredCell> cells);

    // Rebuilds the working list from the cell array after a load; every cell starts undecoded.
    void Init();
    // Rebuilds the cell array from the list, then flushes every cell in list order.
    void Flush();
    // The record under `hash`, decoded or made by `make` on first use, the same object after.
    std::shared_ptr<ISave> GetSave(int32_t hash, RecordFactory make);
    // The same under the NameHash of `uniqueName`.
    std::shared_ptr<ISave> GetSave(std::string_view uniqueName, RecordFactory make);

    // A copy of what the save file stores, taken from the working list.
    SaveStreamImage StreamImage() const;
    // The database as preferences JSON: {"versionId": "", "saveCells": [{"hash", "json"}, ...]}.
    std::string ToPreferencesJson() const;
    // A database read from preferences JSON (not yet initialised). Text that is not JSON gives an
    // empty database; entries of the wrong kind keep their defaults. False when anything was wrong.
    static bool FromPreferencesJson(std::string_view text, SaveDatabase& database);

    // The working list's capacity: after a load the number of cells loaded; doubled (or made 4)
    // when an append finds it full.
    int32_t ListCapacity() const { return listCapacity; }
    // The working list's change count: 0 after a load, one more per appended cell.
    int32_t ListVersion() const { return listVersion; }

private:
    // The record under `hash`; `name`, when known, names it in the log.
    std::shared_ptr<ISave> GetSave(int32_t hash, RecordFactory make, std::string_view name);
    void Append(std::shared_ptr<SaveCell> cell);

    int32_t listCapacity = 0;
    int32_t listVersion = 0;
};

} // namespace Quellhorn::Core::Save
