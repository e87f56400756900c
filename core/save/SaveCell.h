#pragma once

#include "core/save/ISave.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Quellhorn::Core::Save {

// One stored record: its name hash, its JSON as last encoded or as read from storage, and the
// live record once someone has asked for it. Only cells holding a live record are re-encoded when
// flushed; the others keep the text they were read with, byte for byte, so records that nobody
// asks for in a session (a later version's, a mode not played) survive every save untouched.
class SaveCell {
public:
    // A cell read from storage: text only, not yet decoded.
    SaveCell(int32_t cellHash, std::optional<std::string> storedJson);
    // A new cell holding a live record; its text is empty until the first flush.
    SaveCell(int32_t cellHash, std::shared_ptr<ISave> record);

    // NameHash of the record's name.
    int32_t Hash() const { return hash; }
    // The JSON text; empty optional for a new cell before its first flush.
    const std::optional<std::string>& Json() const { return json; }
    // The live record, or null while undecoded.
    const std::shared_ptr<ISave>& Save() const { return save; }
    // True once the cell holds the live record of this process.
    bool IsReassembled() const { return isReassembled; }
    // Marks the cell as undecoded (every cell after a load).
    void SetReassembled(bool value) { isReassembled = value; }
    // Replaces the live record.
    void SetSave(std::shared_ptr<ISave> record) { save = std::move(record); }

    // Lets the record prepare its stored fields, then re-encodes it if the cell is decoded.
    void Flush();
    // Decodes the text into a new record made by `make` and marks the cell decoded; an empty or
    // missing text gives no record. Text that does not read cleanly is logged, under the record's
    // `name` when the caller knows it, else its hash; the fields it could not give keep their
    // defaults.
    void Reconstruct(RecordFactory make, std::string_view name = {});
    // The same for record type T.
    template <class T> void Reconstruct() { Reconstruct(&MakeRecord<T>); }

private:
    int32_t hash;
    std::optional<std::string> json;
    std::shared_ptr<ISave> save;
    bool isReassembled;
};

} // namespace Quellhorn::Core::Save
