#pragma once

#include "core/save/ISave.h"
#include "engine/Log.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Quellhorn::Core::Save {

// The save service as the rest of the game sees it: the one live record of each name, and the
// write of every record to storage. Reached through GameController::SaveManager().
class ISaveManager {
public:
    virtual ~ISaveManager() = default;

    // The record stored under `hash`, made by `make` on first use; null before the save is loaded.
    virtual std::shared_ptr<ISave> GetSave(int32_t hash, RecordFactory make) = 0;
    // The same under the NameHash of `uniqueName`.
    virtual std::shared_ptr<ISave> GetSave(std::string_view uniqueName, RecordFactory make) = 0;
    // Writes the database now; with `multithreading` the file is written on a worker thread and is
    // complete some frames later.
    virtual void Save(bool multithreading) = 0;

    // The record of type T under `hash`: the same object on every call for the whole process.
    // Null (and a logged error) before the save is loaded or when the hash holds another type.
    template <class T> std::shared_ptr<T> GetSave(int32_t hash) {
        return Typed<T>(GetSave(hash, &MakeRecord<T>), hash);
    }
    // The record of type T under the NameHash of `uniqueName`.
    template <class T> std::shared_ptr<T> GetSave(std::string_view uniqueName) {
        return Typed<T>(GetSave(uniqueName, &MakeRecord<T>), uniqueName);
    }

private:
    template <class T, class Key>
    static std::shared_ptr<T> Typed(std::shared_ptr<ISave> record, const Key& key) {
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(record);
        if (record && !typed)
            Engine::Log::Error("Save record {} is held as another record type", key);
        return typed;
    }
};

} // namespace Quellhorn::Core::Save
