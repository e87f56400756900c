/*
 * Tests the save service against real files and preferences in a temporary folder. Tests ask the
 * service for typed records, change them in place, trigger a write through Save, focus loss,
 * autosave or quitting, and then read the stored bytes back independently of the service. The
 * service reads its store when its object wakes, so files and settings must be in place before
 * MakeManager is called. A threaded write needs both real time for the worker and stepped frames
 * for the routine that waits on it, which FinishWrite supplies.
 */
#include "core/save/SaveManager.h"

#include "core/save/NameHash.h"
#include "core/save/SaveStream.h"
#include "core/save/SerializationHelper.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "run/shell/GameController.h"
#include "run/stage/StageSave.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SavedServiceTest.h"
#include "tests/support/TempFolder.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Quellhorn;
using namespace Quellhorn::Core::Save;
using Engine::LogCapture;
using Engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// The initial values matter: they are what a record shows for fields missing from the stored JSON.
// The order of the calls in Visit is the order of the keys in the expected texts.
struct AudioSave : ISave {
    float soundVolume = 1;
    float musicVolume = 0.8f;
    bool muted = false;
    void Visit(Engine::RecordVisitor& visitor) override {
        visitor.Field("soundVolume", soundVolume);
        visitor.Field("musicVolume", musicVolume);
        visitor.Field("muted", muted);
    }
};

// Keeps its working state in a map and copies it into the stored list when flushed.
struct KillsSave : ISave {
    struct Entry {
        std::string enemy;
        int32_t kills = 0;
        void Visit(Engine::RecordVisitor& visitor) {
            visitor.Field("enemy", enemy);
            visitor.Field("kills", kills);
        }
    };
    std::vector<Entry> entries;
    std::map<std::string, int32_t> byEnemy;
    int flushes = 0;
    // Clears the list first, so that flushing again does not repeat entries. The map is sorted by
    // key, which puts "Bat" before "Slime" whatever the order of insertion.
    void Flush() override {
        ++flushes;
        entries.clear();
        for (const auto& [enemy, kills] : byEnemy)
            entries.push_back({enemy, kills});
    }
    void Visit(Engine::RecordVisitor& visitor) override { visitor.Field("entries", entries); }
};

// The smallest record, one number, so a stored state can be recognised by its value alone.
struct CounterSave : ISave {
    int32_t value = 0;
    void Visit(Engine::RecordVisitor& visitor) override { visitor.Field("value", value); }
};

// Tests fill this by position, as in {SaveType::SaveFile, false, true, 1.0f}; reordering the
// fields would change what those tests set.
struct Settings {
    SaveType saveType = SaveType::SaveFile;
    bool clearSave = false;
    bool autoSaveEnabled = false;
    float autoSaveDelay = 0;
};

// A headless engine whose data folder is a fresh folder of its own.
class SaveManagerTest : public Testing::DataFolderTest {
protected:
    // A save service with its design-time settings, woken as a scene would wake it.
    SaveManager& MakeManager(Settings settings = {}) {
        Engine::GameObject& object = Engine::GameObject::Create("Save Manager");
        // A component added to an active object would wake at once, with its default settings. The
        // object stays inactive until all four settings are in place, and switching it on then
        // loads the save.
        object.SetActive(false);
        auto& manager = object.AddComponent<SaveManager>();
        manager.saveType = settings.saveType;
        manager.clearSave = settings.clearSave;
        manager.autoSaveEnabled = settings.autoSaveEnabled;
        manager.autoSaveDelay = settings.autoSaveDelay;
        object.SetActive(true);
        return manager;
    }

    // Ends this engine (quit path: focus lost, destruction) and starts a new one on the same folder.
    void Restart() {
        // The old engine must be gone first, since its quit path still writes to the folder the
        // new one will read. References to services and objects from before this call are dead
        // afterwards.
        engine.reset();
        Engine::Preferences::Reload();
        EngineTest::SetUp();
        Start();
    }

    // Steps frames until the running write is over; fails after some seconds of real time.
    void FinishWrite(SaveManager& manager) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (manager.IsSaving() && std::chrono::steady_clock::now() < deadline) {
            // Stepping lets the waiting routine run and the short sleep gives the worker real
            // time; neither alone would be enough.
            Step(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed assertion here leaves only this helper; the test that called it carries on.
        ASSERT_FALSE(manager.IsSaving());
    }

    fs::path SavePath() const { return folder.Path() / "game_save"; }

    std::vector<uint8_t> FileBytes(const fs::path& path) const {
        std::vector<uint8_t> bytes;
        // A fatal assertion is not possible in a function that returns a value, so a missing file
        // is recorded as a failure and the bytes come back as they are.
        EXPECT_TRUE(Engine::Storage::ReadFile(path, bytes));
        return bytes;
    }

    std::vector<StoredCell> SavedCells() const {
        std::vector<StoredCell> cells;
        std::string error;
        // Every look at the cells parses the whole file, so each also checks that the save is well
        // formed.
        EXPECT_TRUE(SaveStream::Read(FileBytes(SavePath()), cells, error)) << error;
        return cells;
    }

    // The JSON stored in the file under `name`, or "<none>".
    std::string SavedJson(std::string_view name) const {
        for (const StoredCell& cell : SavedCells())
            if (cell.hash == NameHash(name))
                return cell.json.value_or("<null>");
        return "<none>";
    }

    // Goes through the same stream writer as a real save, so only the contents of the cells are
    // unusual, not the file around them. Call it before MakeManager, which reads the file.
    void WriteSaveFile(std::vector<StoredCell> cells) {
        SaveStreamImage image;
        image.cells = std::move(cells);
        image.capacity = static_cast<int32_t>(image.cells.size());
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(SaveStream::Write(image, bytes, error)) << error;
        ASSERT_TRUE(Engine::Storage::WriteFileAtomic(SavePath(), bytes));
    }
};

} // namespace

TEST_F(SaveManagerTest, FirstStartMakesRecordsInCallOrderAndSavesThemAll) {
    SaveManager& manager = MakeManager();
    ASSERT_TRUE(manager.IsSaveLoaded());
    // Loading alone must not create a file; the first save does.
    EXPECT_FALSE(fs::exists(SavePath()));
    manager.GetSave<AudioSave>("Audio")->muted = true;
    manager.GetSave<CounterSave>("Stage")->value = 5;
    manager.GetSave<KillsSave>("Input");

    manager.Save(false);
    std::vector<StoredCell> cells = SavedCells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].hash, NameHash("Audio"));
    EXPECT_EQ(cells[1].hash, NameHash("Stage"));
    EXPECT_EQ(cells[2].hash, NameHash("Input"));
    // Whole floats keep a decimal part (1.0), and 0.8f is written as 0.8 rather than with the
    // extra digits of its float value.
    EXPECT_EQ(cells[0].json, "{\"soundVolume\":1.0,\"musicVolume\":0.8,\"muted\":true}");
    EXPECT_EQ(cells[1].json, "{\"value\":5}");
    // Merely asking for a record creates it, so an untouched one is saved with its defaults.
    EXPECT_EQ(cells[2].json, "{\"entries\":[]}");
}

TEST_F(SaveManagerTest, RecordsComeBackAfterARestartAsTheSameObjects) {
    {
        SaveManager& manager = MakeManager();
        auto kills = manager.GetSave<KillsSave>("QH Lifetime Stats");
        // No Save call follows; only the quit path can carry these two entries into the file.
        kills->byEnemy["Slime"] = 12;
        kills->byEnemy["Bat"] = 3;
    }
    // The quit path writes what the records hold, after letting them flush their working state.
    Restart();
    SaveManager& manager = MakeManager();
    auto first = manager.GetSave<KillsSave>("QH Lifetime Stats");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->entries.size(), 2u);
    EXPECT_EQ(first->entries[0].enemy, "Bat");
    EXPECT_EQ(first->entries[1].kills, 12);
    // Asking again, by name or by hash, must give the same shared object, or changes made through
    // one holder would be missed by another.
    EXPECT_EQ(manager.GetSave<KillsSave>("QH Lifetime Stats"), first);
    EXPECT_EQ(manager.GetSave<KillsSave>(NameHash("QH Lifetime Stats")), first);
}

TEST_F(SaveManagerTest, RecordsNeverAskedForAreWrittenBackByteForByte) {
    // Spacing and number forms that the writer would never produce.
    const std::string vibration = "{ \"enabled\" : true,\"strength\":1.50, \"extra\":[1,2] }";
    WriteSaveFile({{NameHash("Vibration"), vibration, true},
                   {NameHash("Audio"), "{\"soundVolume\":0.25}", true},
                   {NameHash("Unknown"), std::nullopt, false}});
    // Only Audio is asked for below. The other two cells stay as raw stored text, which is why
    // their odd spacing and the missing JSON can survive the rewrite.
    SaveManager& manager = MakeManager();
    auto audio = manager.GetSave<AudioSave>("Audio");
    EXPECT_EQ(audio->soundVolume, 0.25f);
    audio->musicVolume = 0.5f;
    manager.Save(false);

    EXPECT_EQ(SavedJson("Vibration"), vibration);
    EXPECT_EQ(SavedJson("Unknown"), "<null>");
    // Audio was turned into a record, so it is written anew and in full: 0.25 from the file, 0.5
    // from the test and the default for muted, which the file did not have.
    EXPECT_EQ(SavedJson("Audio"), "{\"soundVolume\":0.25,\"musicVolume\":0.5,\"muted\":false}");
}

TEST_F(SaveManagerTest, SaveWithoutWorkerHasWrittenTheFileOnReturn) {
    SaveManager& manager = MakeManager();
    auto counter = manager.GetSave<CounterSave>("Stage");
    // The second round replaces an existing file, where the first one creates it.
    for (int value : {1, 2}) {
        counter->value = value;
        manager.Save(false);
        EXPECT_FALSE(manager.IsSaving());
        EXPECT_EQ(SavedJson("Stage"), fmt::format("{{\"value\":{}}}", value));
    }
    // Nothing but the save file: each write's temporary is gone.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"game_save"});
}

// A save asked while the worker writes an older state is never lost: a threaded one follows the
// write under way, a synchronous one waits for it and is on disk when it returns.
TEST_F(SaveManagerTest, ASaveAskedDuringAWorkerWriteFollowsIt) {
    SaveManager& manager = MakeManager();
    auto counter = manager.GetSave<CounterSave>("Stage");
    counter->value = 1;
    manager.Save(true);
    EXPECT_TRUE(manager.IsSaving());
    EXPECT_TRUE(Core::Save::SaveManager::Instance() == &manager);

    // Changed while the write of 1 may still be under way. Whether or not the two further requests
    // are combined, the file must end up with 2.
    counter->value = 2;
    manager.Save(true);
    manager.Save(true);
    EXPECT_TRUE(manager.IsSaving());
    FinishWrite(manager);
    EXPECT_EQ(SavedJson("Stage"), "{\"value\":2}");

    counter->value = 3;
    manager.Save(true);
    counter->value = 4;
    // Must wait for the worker's write of 3 first; otherwise that older state could land on top of
    // 4.
    manager.Save(false);
    EXPECT_FALSE(manager.IsSaving());
    EXPECT_EQ(SavedJson("Stage"), "{\"value\":4}");
    // The claim on the file has to be released as well, or later writes would find it locked.
    EXPECT_FALSE(SerializationHelper::IsFileLocked("game_save"));
    // The routine that waited for the finished write ends without writing again.
    Step(0.02);
    EXPECT_FALSE(manager.IsSaving());
}

// Focus loss may be the last moment before the system ends the game: it waits for the worker's
// write and then writes the current state.
TEST_F(SaveManagerTest, FocusLossDuringAWorkerWriteWritesTheCurrentStateAfterIt) {
    SaveManager& manager = MakeManager();
    auto counter = manager.GetSave<CounterSave>("Stage");
    counter->value = 1;
    manager.Save(true);
    // The claim is there from the start, before the worker has even created its file.
    EXPECT_TRUE(SerializationHelper::IsFileLocked("game_save"));
    counter->value = 2;
    // Returns only once the current state is on disk, so the checks below need no stepped frame.
    engine->NotifyFocus(false);
    EXPECT_FALSE(manager.IsSaving());
    EXPECT_EQ(SavedJson("Stage"), "{\"value\":2}");
    EXPECT_FALSE(SerializationHelper::IsFileLocked("game_save"));
}

TEST_F(SaveManagerTest, QuittingDuringAWorkerWriteWaitsForItThenWritesTheQuitState) {
    SaveManager& manager = MakeManager();
    auto counter = manager.GetSave<CounterSave>("Stage");
    counter->value = 1;
    manager.Save(true);
    counter->value = 2;
    // After this only the file may be examined; the reference to the service must not be used any
    // more.
    engine->Shutdown();
    EXPECT_EQ(SavedJson("Stage"), "{\"value\":2}");
    EXPECT_FALSE(Engine::Storage::IsFileLocked(SavePath()));
}

TEST_F(SaveManagerTest, PreferencesModeKeepsTheDatabaseAsJsonAndTouchesNoSaveFile) {
    {
        SaveManager& manager = MakeManager({SaveType::Preferences});
        manager.GetSave<CounterSave>("Stage")->value = 7;
        manager.GetSave<CounterSave>("Audio");
        manager.Save(true);
        // Preferences are written within the call even when a worker is asked for, so nothing is
        // left running.
        EXPECT_FALSE(manager.IsSaving());
        manager.ForceSave();
        // Cells stand in the order they were first asked for. Each record's JSON is stored as a
        // string inside the outer JSON, hence the escaped quotes, and hashes are written as plain,
        // possibly negative, integers.
        EXPECT_EQ(Engine::Preferences::GetString("save"),
                  fmt::format(R"({{"versionId":"","saveCells":[{{"hash":{},"json":"{{\"value\":7}}"}},)"
                              R"({{"hash":{},"json":"{{\"value\":0}}"}}]}})",
                              NameHash("Stage"), NameHash("Audio")));
    }
    Restart();
    EXPECT_EQ(MakeManager({SaveType::Preferences}).GetSave<CounterSave>("Stage")->value, 7);
    EXPECT_FALSE(fs::exists(SavePath()));
}

TEST_F(SaveManagerTest, UnreadablePreferencesTextStartsEmpty) {
    Engine::Preferences::SetString("save", "{not json");
    LogCapture log;
    SaveManager& manager = MakeManager({SaveType::Preferences});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "preferences"));
    EXPECT_EQ(manager.GetSave<CounterSave>("Stage")->value, 0);
    // The one entry is the Stage record just asked for; nothing came from the unreadable text.
    EXPECT_TRUE(manager.Database().saveCellsList.size() == 1);
}

TEST_F(SaveManagerTest, ClearSaveReadsNothingAndReplacesTheStoredSave) {
    WriteSaveFile({{NameHash("Stage"), "{\"value\":9}", true}, {NameHash("Codex"), "{}", true}});
    SaveManager& manager = MakeManager({SaveType::SaveFile, true});
    EXPECT_EQ(manager.GetSave<CounterSave>("Stage")->value, 0);
    manager.Save(false);
    std::vector<StoredCell> cells = SavedCells();
    // Both stored records are gone: Stage starts from 0 instead of 9, and Codex, though never
    // asked for, is not carried over.
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].json, "{\"value\":0}");
}

TEST_F(SaveManagerTest, AnUnreadableSaveIsKeptOnceAsBadBeforeItIsReplaced) {
    // The length must be given because the text begins with a NUL byte: 5 escaped bytes and the 7
    // letters of "garbage" make 12.
    const std::string damaged("\x00\x01\x00\x00\x00garbage", 12);
    ASSERT_TRUE(Engine::Storage::WriteFileAtomic(SavePath(), damaged));
    LogCapture log;
    SaveManager& manager = MakeManager();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "game_save.bad"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ends early"));
    manager.GetSave<CounterSave>("Stage")->value = 4;

    manager.Save(true);
    FinishWrite(manager);
    std::vector<uint8_t> kept = FileBytes(folder.Path() / "game_save.bad");
    // The damaged bytes are kept unchanged under the second name while the new save takes the
    // first.
    EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged);
    EXPECT_EQ(SavedJson("Stage"), "{\"value\":4}");

    // Only once: later saves leave the kept copy alone.
    ASSERT_TRUE(Engine::Storage::WriteFileAtomic(folder.Path() / "game_save.bad", std::string_view("mine")));
    manager.Save(false);
    // The marker text would be overwritten if this save made a second copy, since the old file
    // would be copied again.
    kept = FileBytes(folder.Path() / "game_save.bad");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "mine");
}

TEST_F(SaveManagerTest, ARecordWhoseJsonCannotBeReadStartsFromItsDefaults) {
    // Three ways to fail: JSON that is cut off, a string where a number belongs, and empty text.
    WriteSaveFile({{NameHash("Audio"), "{\"soundVolume\":", true},
                   {NameHash("Stage"), "{\"value\":\"many\"}", true},
                   {NameHash("Input"), "", true}});
    LogCapture log;
    SaveManager& manager = MakeManager();
    EXPECT_EQ(manager.GetSave<AudioSave>("Audio")->soundVolume, 1.0f);
    EXPECT_EQ(manager.GetSave<CounterSave>("Stage")->value, 0);
    EXPECT_EQ(manager.GetSave<CounterSave>("Input")->value, 0);
    // The total covers all three records and is not one message each.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    // Asked for by name, the records are named in the log, not numbered by their hash.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Save record \"Audio\" could not be read whole"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Save record \"Stage\" could not be read whole"));
    for (const LogCapture::Entry& entry : log.Entries())
        EXPECT_EQ(entry.message.find(std::to_string(NameHash("Stage"))), std::string::npos) << entry.message;
}

TEST_F(SaveManagerTest, NonFiniteFloatsAreStoredAsFiniteValuesThatReadBack) {
    {
        SaveManager& manager = MakeManager();
        auto audio = manager.GetSave<AudioSave>("Audio");
        // JSON has no form for NaN or infinity. Written as they are, they could make the whole
        // record unreadable, so muted is set as a witness that the rest of the record survives.
        audio->soundVolume = std::nanf("");
        audio->musicVolume = -INFINITY;
        audio->muted = true;
    }
    Restart();
    auto audio = MakeManager().GetSave<AudioSave>("Audio");
    EXPECT_TRUE(std::isfinite(audio->soundVolume));
    EXPECT_TRUE(std::isfinite(audio->musicVolume));
    EXPECT_TRUE(audio->muted);
}

TEST_F(SaveManagerTest, GetSaveBeforeTheSaveIsLoadedGivesNone) {
    Engine::GameObject& object = Engine::GameObject::Create("Sleeping");
    // An inactive object never wakes its components, so this service has not loaded anything.
    object.SetActive(false);
    auto& manager = object.AddComponent<SaveManager>();
    LogCapture log;
    EXPECT_EQ(manager.GetSave<CounterSave>("Stage"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Save file has not been loaded yet"));
    // Before loading, the service holds no records; a write now would replace a stored save with
    // an empty one, so both calls must do nothing.
    manager.Save(false);
    manager.ForceSave();
    EXPECT_FALSE(fs::exists(SavePath()));

    int loaded = 0;
    // Added before the object wakes, because loading happens, and the event fires, within
    // SetActive.
    manager.OnSaveLoaded.Add([&loaded] { ++loaded; });
    object.SetActive(true);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(manager.GetSave<CounterSave>("Stage"));
}

TEST_F(SaveManagerTest, AWriteWhoseServiceWasDeactivatedIsStillFinished) {
    SaveManager& manager = MakeManager();
    auto counter = manager.GetSave<CounterSave>("Stage");
    counter->value = 1;
    manager.Save(true);
    // Deactivation stops the routine that waits for the worker.
    manager.gameObject().SetActive(false);
    // Frames pass without the waiting routine, so nothing on the frame side completes the write;
    // the synchronous save below has to do it.
    Steps(3);
    counter->value = 2;
    manager.Save(false);
    EXPECT_FALSE(manager.IsSaving());
    EXPECT_EQ(SavedJson("Stage"), "{\"value\":2}");
    EXPECT_FALSE(SerializationHelper::IsFileLocked("game_save"));
}

TEST_F(SaveManagerTest, ANameUsedWithAnotherRecordTypeGivesNone) {
    SaveManager& manager = MakeManager();
    ASSERT_TRUE(manager.GetSave<CounterSave>("Stage"));
    LogCapture log;
    // The first request fixed the type behind the name. A second type gets none instead of the
    // same object seen as something it is not.
    EXPECT_EQ(manager.GetSave<AudioSave>("Stage"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "another record type"));
}

TEST_F(SaveManagerTest, ASecondServiceRemovesItselfAndTheFirstIsTheRegisteredOne) {
    SaveManager& first = MakeManager();
    EXPECT_EQ(Core::GameController::SaveManager(), &first);
    first.GetSave<CounterSave>("Stage")->value = 3;
    // Held through a Ref because the second service is destroyed during the next step; a plain
    // reference would dangle.
    Engine::Ref<SaveManager> second = &MakeManager();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Core::GameController::SaveManager(), &first);
    // The second one's destruction wrote nothing; the first's focus loss writes its state.
    EXPECT_FALSE(fs::exists(SavePath()));
    engine->NotifyFocus(false);
    EXPECT_EQ(SavedJson("Stage"), "{\"value\":3}");

    Engine::Destroy(first.gameObject());
    Step();
    // Both ways to reach the service must be cleared, so that nobody is handed a destroyed object.
    EXPECT_EQ(Core::GameController::SaveManager(), nullptr);
    EXPECT_EQ(SaveManager::Instance(), nullptr);
}

TEST_F(SaveManagerTest, AutosaveWritesOnTheWorkerAfterEachDelay) {
    SaveManager& manager = MakeManager({SaveType::SaveFile, false, true, 1.0f});
    auto counter = manager.GetSave<CounterSave>("Stage");
    counter->value = 1;
    // Three steps of 0.3 make 0.9 seconds, just short of the delay of 1; the fourth brings it to
    // 1.2 and starts the write.
    Steps(3, 0.3);
    EXPECT_FALSE(fs::exists(SavePath()));
    Step(0.3);
    FinishWrite(manager);
    EXPECT_EQ(SavedJson("Stage"), "{\"value\":1}");
    // Real time: it goes on while the game is paused.
    counter->value = 2;
    Engine::Time::SetTimeScale(0);
    // Again 1.2 seconds, this time with a time scale of 0, so a delay counted in scaled time would
    // never run out.
    Steps(4, 0.3);
    FinishWrite(manager);
    EXPECT_EQ(SavedJson("Stage"), "{\"value\":2}");
}

TEST_F(SaveManagerTest, DeleteSaveFileRemovesTheFileAndThePreferences) {
    SaveManager& manager = MakeManager();
    manager.Save(false);
    Engine::Preferences::SetInt("volume", 3);
    // Static, so it works on the stored data and needs no service; both the file and every
    // preference go.
    SaveManager::DeleteSaveFile();
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_FALSE(Engine::Preferences::HasKey("volume"));
}

TEST_F(SaveManagerTest, ASaveFileThatIsAFifoIsRefusedAtOnce) {
    // Opening a FIFO for reading normally blocks until somebody opens it for writing.
    ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0);
    LogCapture log;
    // A start that waited on the FIFO would hang; a writer opened after a second lets it go on,
    // so such a start fails this test instead of hanging it.
    std::atomic<bool> loaded{false}, rescued{false};
    std::thread rescue([&] {
        // Gives the start one second. The writer is then opened without blocking, so the rescue
        // thread itself cannot hang if no reader is waiting.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!loaded && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!loaded) {
            rescued = true;
            ::close(::open(SavePath().c_str(), O_WRONLY | O_NONBLOCK));
        }
    });
    SaveManager& manager = MakeManager();
    // Ends the rescue loop early, so a passing test does not take the full second.
    loaded = true;
    rescue.join();
    // A start that waited would also wait when the next save keeps a copy of the file.
    if (rescued)
        fs::remove(SavePath());
    EXPECT_FALSE(rescued) << "the start waited on the FIFO";
    EXPECT_TRUE(manager.IsSaveLoaded());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a regular file"))
        << "the start says why it refused the file";
    EXPECT_EQ(manager.GetSave<CounterSave>("Stage")->value, 0);
    manager.Save(false);
    EXPECT_TRUE(fs::is_regular_file(SavePath())) << "the next save puts a save file in its place";
}

TEST_F(SaveManagerTest, RepeatedStageEntriesAreMergedIntoTheFirstOnRead) {
    std::string stages;
    // The attempts run from 0 to 999 so that the surviving entry shows which of the thousand it
    // was.
    for (int i = 0; i < 1000; ++i)
        stages += fmt::format(
            R"({{"stageId":"meadow","isUnlocked":true,"isCompleted":false,"attemptsCount":{}}},)", i);
    // Two entries without a usable id, one with an empty stageId and one with none at all; both
    // must be dropped.
    stages += R"({"stageId":"","isUnlocked":true},{"isCompleted":true},)";
    stages += R"({"stageId":"bridge","isUnlocked":true,"isCompleted":true,"attemptsCount":3})";
    const std::string json = R"({"stages":[)" + stages + R"(],"maxReachedStageId":-7,"selectedStageId":1})";
    WriteSaveFile({{NameHash("Stage"), json, false}});
    LogCapture log;
    {
        SaveManager& manager = MakeManager();
        auto stage = manager.GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
        ASSERT_EQ(stage->stages.size(), 2u);
        EXPECT_EQ(stage->stages[0].stageId, "meadow");
        EXPECT_EQ(stage->stages[0].attemptsCount, 0) << "the first entry is kept";
        EXPECT_EQ(stage->stages[1].stageId, "bridge");
        EXPECT_EQ(stage->stages[1].attemptsCount, 3);
        // The stored -7 is out of range and becomes 0, while the valid selection of 1 is left
        // alone.
        EXPECT_EQ(stage->MaxReachedStageId(), 0);
        EXPECT_EQ(stage->SelectedStageId(), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped 2 entries without a stageId"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "merged 999 repeated entries"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "maxReachedStageId -7"));
        manager.Save(false);
    }
    const std::string written = SavedJson(Core::StageSave::SAVE_NAME);
    // Checks that the repair reaches the file: the thousand entries would take far more than 400
    // bytes, and the id may appear only once.
    EXPECT_LT(written.size(), 400u) << written;
    EXPECT_EQ(written.find("meadow"), written.rfind("meadow"));
}

TEST_F(SaveManagerTest, OfRecordsStoredTwiceUnderOneNameTheFirstIsKept) {
    WriteSaveFile({{NameHash("Stage"), "{\"value\":1}", true},
                   {NameHash("Audio"), "{\"muted\":true}", true},
                   {NameHash("Stage"), "{\"value\":2}", true}});
    LogCapture log;
    // Three cells share two hashes. The repeat is dropped while loading, so one extra record is
    // reported and the next save has 2 cells.
    SaveManager& manager = MakeManager();
    EXPECT_EQ(manager.GetSave<CounterSave>("Stage")->value, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "1 more records under names it already has"));
    manager.Save(false);
    ASSERT_EQ(SavedCells().size(), 2u);
    // Audio stood between the two Stage cells and was never asked for; dropping the repeat must
    // not disturb it.
    EXPECT_EQ(SavedJson("Audio"), "{\"muted\":true}");
}

TEST_F(SaveManagerTest, AFailedSaveAtQuitSaysTheSessionsProgressIsLostAndNamesTheFile) {
    SaveManager& manager = MakeManager();
    manager.GetSave<CounterSave>("Stage")->value = 1;
    // Puts a good save on disk first, so that the failing quit has something it must not damage.
    manager.Save(false);
    // This change exists only in memory and is what the quit will fail to store.
    manager.GetSave<AudioSave>("Audio")->soundVolume = 0.25f;
    LogCapture log;
    {
        // The quit's write cannot complete, as on a full disk.
        Testing::FileSizeLimit limit(16);
        // The limit of 16 bytes is too small for the save. It lasts only for this block, so the
        // checks below run without it; the service and its records are gone after this line.
        engine.reset();
    }
    // The last word of the quit: no save follows it.
    std::vector<LogCapture::Entry> errors;
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.level == LogLevel::Error)
            errors.push_back(entry);
    // Guards the calls to back() below, which need at least one error.
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors.back().message,
                ::testing::HasSubstr("the progress of this session since the last save is lost"));
    EXPECT_THAT(errors.back().message, ::testing::HasSubstr(SavePath().string()));
    // The earlier save must still read whole: a failed write may not leave a cut-off file in its
    // place.
    EXPECT_EQ(SavedJson("Stage"), "{\"value\":1}");
}
