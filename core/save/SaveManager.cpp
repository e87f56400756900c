#include "core/save/SaveManager.h"

#include "core/save/SerializationHelper.h"
#include "core/services/ServiceLocator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/StartupHooks.h"
#include "engine/Storage.h"

#include <system_error>

namespace Quellhorn::Core::Save {

namespace {

constexpr const char* PreferencesKey = "save";

Engine::Ref<SaveManager> instance;

Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] { instance.Reset(); }};

// `where` names what keeps the stored save: the save file's path, or the preferences store.
void ReportWriteFailure(
    const std::string& error, bool quitting,
    std::string where = SerializationHelper::PersistentPath(SaveManager::SAVE_FILE_NAME).string()) {
    if (quitting)
        Engine::Log::Error("Saving at quit failed: {}; the progress of this session since the last save "
                           "is lost, and {} keeps what it held before",
                           error, where);
    else
        Engine::Log::Error("Saving failed: {}; the save stays in memory and the next save tries again",
                           error);
}

} // namespace

void SaveManager::WriteOnWorker(SaveStreamImage image, std::shared_ptr<WorkerResult> result) {
    try {
        if (!SerializationHelper::SerializePersistent(image, SAVE_FILE_NAME, result->error) &&
            result->error.empty())
            result->error = "the write failed";
    } catch (...) {
        result->exception = std::current_exception();
    }
    // Set last: the main thread reads the error only once it sees this.
    result->done.store(true, std::memory_order_release);
}

SaveManager::~SaveManager() {
    // A thread left joinable would end the process; OnDestroy normally got here first.
    if (worker.joinable()) {
        worker.join();
        SerializationHelper::UnlockFile(SAVE_FILE_NAME);
    }
}

SaveManager* SaveManager::Instance() {
    return instance.Get();
}

void SaveManager::OnCreate() {
    if (instance) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::KeepAcrossSceneLoads(gameObject());
    if (clearSave)
        InitClear();
    else
        Load();
    if (autoSaveEnabled)
        StartRoutine(AutoSaveRoutine());
    ServiceLocator::RegisterSaveManager(this);
}

void SaveManager::OnFocusChanged(bool focus) {
    if (!focus)
        ForceSave();
}

void SaveManager::OnDestroy() {
    if (instance.Get() != this)
        return;
    // The routine that waited for the worker has already been stopped: the forced save finishes
    // its write, so the claim on the file ends and the state of the quit is still written.
    quitting = true;
    ForceSave();
}

void SaveManager::InitClear() {
    database = SaveDatabase();
    database.Init();
    isSaveLoaded = true;
}

void SaveManager::Load() {
    if (isSaveLoaded)
        return;
    if (saveType == SaveType::SaveFile) {
        std::vector<StoredCell> cells;
        std::string error;
        switch (SerializationHelper::DeserializePersistent(SAVE_FILE_NAME, cells, error)) {
        case ReadStatus::Read:
            database = SaveDatabase::FromStoredCells(std::move(cells));
            break;
        case ReadStatus::Unreadable:
            Engine::Log::Error("The save file {} cannot be read: {}. The game starts from an empty save; the "
                               "unreadable file is kept as {}.bad when the game next saves",
                               SAVE_FILE_NAME, error, SAVE_FILE_NAME);
            keepUnreadableFile = true;
            database = SaveDatabase();
            break;
        case ReadStatus::Missing:
            database = SaveDatabase();
            break;
        }
    } else {
        std::string text = Engine::Preferences::GetString(PreferencesKey);
        database = SaveDatabase();
        if (!text.empty() && !SaveDatabase::FromPreferencesJson(text, database))
            Engine::Log::Error("The save in the preferences cannot be read whole; the game starts from what "
                               "could be read");
    }
    database.Init();
    isSaveLoaded = true;
    OnSaveLoaded.Invoke();
}

std::shared_ptr<ISave> SaveManager::GetSave(int32_t hash, RecordFactory make) {
    if (!isSaveLoaded) {
        Engine::Log::Error("Save file has not been loaded yet");
        return nullptr;
    }
    return database.GetSave(hash, make);
}

std::shared_ptr<ISave> SaveManager::GetSave(std::string_view uniqueName, RecordFactory make) {
    if (!isSaveLoaded) {
        Engine::Log::Error("Save file has not been loaded yet");
        return nullptr;
    }
    return database.GetSave(uniqueName, make);
}

void SaveManager::Save(bool multithreading) {
    if (!FlushForWrite())
        return;
    if (isSaving) {
        // The worker writes an older state: this one is written once it is done, so that a save
        // asked meanwhile (a victory during an autosave) is never left out of the file.
        if (saveRoutine.IsRunning() && multithreading) {
            writeAgain = true;
            return;
        }
        // A save that must be on disk when this returns, or a waiting routine stopped with its
        // object: the worker's write is finished here first.
        FinishWorkerWrite();
    }
    BeginWrite(multithreading);
}

void SaveManager::ForceSave() {
    if (!FlushForWrite())
        return;
    // Losing focus may be the last moment before the system ends the game: the worker's write of
    // an older state is waited for, then this state is written.
    if (workerResult)
        FinishWorkerWrite();
    if (SerializationHelper::IsFileLocked(SAVE_FILE_NAME)) {
        Engine::Log::Info("A write holds {}; the current state is written with the next save",
                          SAVE_FILE_NAME);
        return;
    }
    BeginWrite(false);
}

void SaveManager::DeleteSaveFile() {
    SerializationHelper::DeletePersistent(SAVE_FILE_NAME);
    Engine::Preferences::DeleteAll();
    Engine::Preferences::Save();
}

bool SaveManager::FlushForWrite() {
    if (!isSaveLoaded)
        return false;
    database.Flush();
    if (saveType == SaveType::Preferences) {
        StoreInPreferences();
        return false;
    }
    return true;
}

void SaveManager::StoreInPreferences() {
    Engine::Preferences::SetString(PreferencesKey, database.ToPreferencesJson());
    if (!Engine::Preferences::Save())
        ReportWriteFailure("the preferences could not be committed", quitting, "the preferences store");
}

void SaveManager::BeginWrite(bool multithreading) {
    // Taken here, on the main thread, so that no other write can start between this point and
    // the moment the worker's file has replaced the old one.
    if (!SerializationHelper::TryLockFile(SAVE_FILE_NAME)) {
        Engine::Log::Warning("Another write holds {}; the current state is written with the next save",
                             SAVE_FILE_NAME);
        return;
    }
    KeepUnreadableFileOnce();
    writeAgain = false;
    SaveStreamImage image = database.StreamImage();
    isSaving = true;

    // Waiting for a worker needs a routine, which an inactive object cannot run.
    if (multithreading && gameObject().activeInHierarchy()) {
        auto result = std::make_shared<WorkerResult>();
        try {
            worker = std::thread(WriteOnWorker, std::move(image), result);
            workerResult = std::move(result);
            saveRoutine = StartRoutine(SaveRoutine());
            return;
        } catch (const std::system_error& failure) {
            Engine::Log::Warning("No worker thread for the save ({}); writing it now", failure.what());
            image = database.StreamImage();
        }
    }

    std::string error;
    bool written = false;
    bool threw = false;
    try {
        written = SerializationHelper::SerializePersistent(image, SAVE_FILE_NAME, error);
    } catch (const std::exception& failure) {
        Engine::Log::Exception(failure);
        threw = true;
    }
    SerializationHelper::UnlockFile(SAVE_FILE_NAME);
    isSaving = false;
    if (!written && !threw)
        ReportWriteFailure(error, quitting);
}

Engine::Routine SaveManager::SaveRoutine() {
    do
        co_await Engine::WaitFrame();
    while (workerResult && !workerResult->done.load(std::memory_order_acquire));
    FinishWorkerWrite();
    if (writeAgain)
        Save(true);
}

Engine::Routine SaveManager::AutoSaveRoutine() {
    const double delay = autoSaveDelay;
    for (;;) {
        co_await Engine::WaitRealSeconds(delay);
        Save(true);
    }
}

void SaveManager::FinishWorkerWrite() {
    if (!workerResult)
        return;
    if (worker.joinable())
        worker.join();
    SerializationHelper::UnlockFile(SAVE_FILE_NAME);
    std::shared_ptr<WorkerResult> result = std::move(workerResult);
    workerResult.reset();
    isSaving = false;
    if (result->exception) {
        try {
            std::rethrow_exception(result->exception);
        } catch (const std::exception& failure) {
            Engine::Log::Exception(failure);
        } catch (...) {
            ReportWriteFailure("an unknown failure", quitting);
        }
    } else if (!result->error.empty()) {
        ReportWriteFailure(result->error, quitting);
    }
}

void SaveManager::KeepUnreadableFileOnce() {
    if (!keepUnreadableFile)
        return;
    keepUnreadableFile = false;
    std::filesystem::path path = SerializationHelper::PersistentPath(SAVE_FILE_NAME);
    std::filesystem::path kept = path;
    kept += ".bad";
    std::vector<uint8_t> bytes;
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return;
    if (!Engine::Storage::ReadFile(path, bytes) || !Engine::Storage::WriteFileAtomic(kept, bytes))
        Engine::Log::Error("The unreadable save file could not be kept as {}; this save replaces it",
                           kept.filename().string());
    else
        Engine::Log::Warning("Kept the unreadable save file as {}", kept.filename().string());
}

} // namespace Quellhorn::Core::Save
