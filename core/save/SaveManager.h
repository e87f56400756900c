#pragma once

#include "core/save/ISaveManager.h"
#include "core/save/SaveDatabase.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <thread>

namespace Quellhorn::Core::Save {

// Where the save database is kept.
enum class SaveType {
    SaveFile = 0,    // the binary save file "game_save" in the data folder
    Preferences = 1, // JSON text under the preferences key "save"
};

// The save service: loads the save database once, at the very start of the first scene, hands
// out its records by name, and writes the whole database on request, when the application loses
// focus and when the service goes away. One instance lives for the whole process, kept across
// scene loads. A write either happens inside the call or on one worker thread at a time; the
// worker writes a copy of the cells taken on the main thread, under an in-process claim on the
// file that the main thread takes before the worker starts and ends after the new file is in
// place, so no other write of the file can overlap it or land an older state after it.
class SaveManager final : public Engine::Component, public ISaveManager {
public:
    // Wakes before every other component, so every service may ask for records as it is created.
    static constexpr int ExecutionOrder = -100;
    // The save file's name in the data folder.
    static constexpr const char* SAVE_FILE_NAME = "game_save";

    // Design-time settings, read when the component is created.
    // Where the database is kept.
    SaveType saveType = SaveType::SaveFile;
    // Start from an empty database and never read storage.
    bool clearSave = false;
    // Save (on the worker thread) every autoSaveDelay seconds of real time.
    bool autoSaveEnabled = false;
    // Seconds of real time between autosaves; read once, when the autosave starts.
    float autoSaveDelay = 0;

    // Joins a worker thread still running (normally OnDestroy has already done so).
    ~SaveManager() override;

    // The live service, or null before one woke and after it is destroyed.
    static SaveManager* Instance();

    // The loaded database; empty until the save is loaded.
    SaveDatabase& Database() { return database; }
    // True once the database has been loaded (or started empty).
    bool IsSaveLoaded() const { return isSaveLoaded; }
    // True while a write is under way.
    bool IsSaving() const { return isSaving; }
    // Raised once when Load finishes.
    Engine::Event<> OnSaveLoaded;

    using ISaveManager::GetSave;
    // The record under `hash`; null, with the error "Save file has not been loaded yet", before
    // the save is loaded.
    std::shared_ptr<ISave> GetSave(int32_t hash, RecordFactory make) override;
    // The record under the NameHash of `uniqueName`.
    std::shared_ptr<ISave> GetSave(std::string_view uniqueName, RecordFactory make) override;
    // Flushes every record and writes the database: inside the call, or with `multithreading` on
    // the worker thread, complete some frames later. While a worker write runs the request is
    // dropped after its flush; the next save writes its state.
    void Save(bool multithreading) override;
    // Flushes and writes at once, unless a write holds the save file (then nothing is written).
    void ForceSave();
    // Reads the database from storage; does nothing once loaded.
    void Load();
    // Starts from a new, empty database without reading storage.
    void InitClear();
    // Deletes the save file and clears the whole preferences store.
    static void DeleteSaveFile();

    // Becomes the one service (or removes a second one), loads the save and registers itself.
    void OnCreate() override;
    // Losing the focus forces a save.
    void OnFocusChanged(bool focus) override;
    // Lets a running worker write finish, then forces a save of the state at that moment.
    void OnDestroy() override;

private:
    // What the worker hands back; written by the worker, read after `done` is seen set.
    struct WorkerResult {
        std::atomic<bool> done{false};
        // Why the write failed, or empty.
        std::string error;
        // The exception that ended the write, if one did.
        std::exception_ptr exception;
    };

    // The body of the worker thread: writes `image`, then reports into `result`.
    static void WriteOnWorker(SaveStreamImage image, std::shared_ptr<WorkerResult> result);

    Engine::Routine SaveRoutine();
    Engine::Routine AutoSaveRoutine();
    // Flushes every record; in the preferences mode also stores them. True when a file write
    // should follow.
    bool FlushForWrite();
    void StoreInPreferences();
    // Claims the file, keeps an unreadable old file aside once, and writes synchronously or
    // starts the worker; writes nothing when another write holds the file.
    void BeginWrite(bool multithreading);
    // Joins the worker, ends the claim and reports its failure; the write is then over.
    void FinishWorkerWrite();
    void KeepUnreadableFileOnce();

    SaveDatabase database;
    bool isSaveLoaded = false;
    bool isSaving = false;
    // Set when the file on disk could not be read and has not yet been kept aside.
    bool keepUnreadableFile = false;
    // Set once the service is going away: no save follows a write that fails now.
    bool quitting = false;
    // Set when a save was asked while the worker wrote an older state: it follows that write.
    bool writeAgain = false;
    Engine::RoutineHandle saveRoutine;
    std::thread worker;
    std::shared_ptr<WorkerResult> workerResult;
};

} // namespace Quellhorn::Core::Save
