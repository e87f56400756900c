/*
 * Exercises the Storage functions against the real file system: name checking, folder creation,
 * whole-file reads, atomic writes, a table of file locks and the removal of leftover temporaries.
 * Tests on the fixture point the process-wide data folder at a throwaway folder in SetUp and clear
 * that setting in TearDown. Results are judged by the return value, by what a LogCapture caught
 * and by the names left in the folder, which is how a stray temporary is noticed. The lock tests
 * do without the fixture: they use fixed paths and release what they take, because the lock state
 * is shared by the whole process.
 */
#include "engine/Storage.h"

#include "engine/Log.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::FileSizeLimit;
using Quellhorn::Testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// A failed read is recorded with EXPECT because ASSERT expands to a bare return, which a function
// with a result cannot use. The test therefore goes on with whatever text came back.
std::string ReadText(const fs::path& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Storage::ReadFile(path, bytes));
    return std::string(bytes.begin(), bytes.end());
}

// Points the data folder at a throwaway folder for the length of a test.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { Storage::SetDataFolder(folder.Path()); }
    // An empty path drops the override, after which the data folder is worked out from the
    // environment again.
    void TearDown() override { Storage::SetDataFolder({}); }

    TempFolder folder;
};

// Sets or clears an environment variable for the length of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* envName, const char* value) : name(envName) {
        // The old value is copied into a string before the variable changes, since the pointer
        // from getenv may not survive a later setenv.
        if (const char* old = std::getenv(envName))
            previous = old;
        // A null value means the variable is removed, which is a different state from being set to
        // an empty string.
        value ? ::setenv(envName, value, 1) : ::unsetenv(envName);
    }
    ~ScopedEnv() { previous ? ::setenv(name, previous->c_str(), 1) : ::unsetenv(name); }

private:
    // The pointer is kept without a copy and used again in the destructor, so the name must
    // outlive this object. String literals do.
    const char* name;
    // Empty when the variable did not exist at the start; the destructor then removes it instead
    // of setting it.
    std::optional<std::string> previous;
};

} // namespace

TEST_F(StorageTest, PathForAcceptsOnlyPlainNames) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // The rule is about the name and not about where it leads: "sub/../save.json" would end up
    // inside the folder and is still refused, and a backslash is refused although Linux allows it
    // in names. The last name is built with an explicit length of 10 so that the zero byte and the
    // text after it are kept; without the length the string would stop at "save", a valid name.
    const Case cases[] = {
        {"save.json", true},
        {"slot 1.dat", true},
        {".hidden", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../outside.json", false},
        {"a/b.json", false},
        {"a\\b.json", false},
        {"sub/../save.json", false},
        {std::string("save\0.json", 10), false},
    };
    for (const Case& c : cases) {
        // A new capture for each name, so that the count of exactly one error belongs to this case
        // alone.
        LogCapture capture;
        fs::path path = Storage::PathFor(c.name);
        if (c.accepted) {
            EXPECT_EQ(path, folder.Path() / c.name) << c.name;
            EXPECT_EQ(capture.Count(LogLevel::Error), 0) << c.name;
        } else {
            // An empty path is the sign of refusal. WriteFileAtomic fails on an empty path too, so
            // a refused name cannot turn into a write by accident.
            EXPECT_TRUE(path.empty()) << c.name;
            EXPECT_EQ(capture.Count(LogLevel::Error), 1) << c.name;
        }
    }
}

TEST_F(StorageTest, DataFolderIsCreatedOnDemand) {
    fs::path nested = folder.Path() / "deeper" / "user";
    Storage::SetDataFolder(nested);
    // Setting the folder does not touch the disk. The PathFor call below is what creates it, along
    // with the missing parent "deeper".
    EXPECT_FALSE(fs::exists(nested));
    EXPECT_EQ(Storage::PathFor("a.json"), nested / "a.json");
    EXPECT_TRUE(fs::is_directory(nested));
}

TEST_F(StorageTest, DefaultFolderFollowsXdgThenHome) {
    // Takes back the folder chosen in SetUp, which would otherwise win over the environment
    // variables tested here.
    Storage::SetDataFolder({});
    // The temporary path lives to the end of the statement and setenv copies the text, so handing
    // over its c_str is enough.
    ScopedEnv home("HOME", (folder.Path() / "home").c_str());
    {
        ScopedEnv xdg("XDG_DATA_HOME", (folder.Path() / "xdg").c_str());
        EXPECT_EQ(Storage::DataFolder(), folder.Path() / "xdg" / "quellhorn");
    }
    {
        // A relative XDG_DATA_HOME is not a valid setting and must be ignored.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/place");
        EXPECT_EQ(Storage::DataFolder(), folder.Path() / "home" / ".local" / "share" / "quellhorn");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Storage::DataFolder(), folder.Path() / "home" / ".local" / "share" / "quellhorn");
    // Nothing in this test makes these folders, so asking for the data folder must have created
    // the whole chain.
    EXPECT_TRUE(fs::is_directory(folder.Path() / "home" / ".local" / "share" / "quellhorn"));
}

TEST_F(StorageTest, WriteThenReadKeepsEveryByte) {
    std::vector<uint8_t> bytes;
    // Seven shares no factor with 256, so the bytes run through all 256 values before repeating,
    // which shows up any byte that is translated or dropped.
    for (int i = 0; i < 200000; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 7));
    // Index 10 held 70. A zero between non-zero bytes would cut the data short if it were handled
    // as a C string.
    bytes[10] = 0;
    fs::path path = Storage::PathFor("blob.bin");
    ASSERT_TRUE(Storage::WriteFileAtomic(path, bytes));
    std::vector<uint8_t> back;
    ASSERT_TRUE(Storage::ReadFile(path, back));
    EXPECT_EQ(back, bytes);

    // The vector still holds 200000 bytes from the read before, so an empty result shows that
    // ReadFile replaces the contents instead of appending. An empty file also counts as a success,
    // unlike a missing one.
    ASSERT_TRUE(Storage::WriteFileAtomic(path, std::string_view()));
    ASSERT_TRUE(Storage::ReadFile(path, back));
    EXPECT_TRUE(back.empty());
    EXPECT_THAT(folder.Names(), ::testing::ElementsAre("blob.bin"));
}

TEST_F(StorageTest, ReadFailuresAreReportedAndLeaveNoBytes) {
    fs::create_directory(folder.Path() / "dir");
    for (fs::path path : {folder.Path() / "missing.json", folder.Path() / "dir"}) {
        LogCapture capture;
        // Filled beforehand so that the check below proves a failed read clears the caller's
        // vector.
        std::vector<uint8_t> bytes{1, 2, 3};
        EXPECT_FALSE(Storage::ReadFile(path, bytes));
        EXPECT_TRUE(bytes.empty());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, path.string()));
    }
}

TEST_F(StorageTest, WriteCutShortLeavesOldFileAndNoTemporary) {
    fs::path path = Storage::PathFor("save.json");
    ASSERT_TRUE(Storage::WriteFileAtomic(path, std::string_view("old contents")));

    // Opened after the first write, so that the errors found below belong to the one that is cut
    // short.
    LogCapture capture;
    bool written;
    {
        // 100000 bytes do not fit under a limit of 4096, so the write breaks off part of the way.
        // The scope ends the limit before results are checked and files are read.
        FileSizeLimit limit(4096);
        written = Storage::WriteFileAtomic(path, std::string(100000, 'n'));
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path.string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "write failed"));
    // New contents go to a temporary first and take the target's name once complete, so a write
    // that breaks off leaves the 12 old bytes alone.
    EXPECT_EQ(ReadText(path), "old contents");
    EXPECT_THAT(folder.Names(), ::testing::ElementsAre("save.json"));
}

TEST_F(StorageTest, FailedRenameRemovesTemporary) {
    // A non-empty folder cannot be replaced by a file.
    fs::create_directories(folder.Path() / "taken" / "inside");
    LogCapture capture;
    // Here the temporary is written in full and the last step fails, so the clean-up is needed on
    // this path as well as after a short write.
    EXPECT_FALSE(Storage::WriteFileAtomic(folder.Path() / "taken", std::string_view("x")));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "rename"));
    EXPECT_THAT(folder.Names(), ::testing::ElementsAre("taken"));
}

TEST_F(StorageTest, WriteIntoMissingFolderFails) {
    LogCapture capture;
    // The writer does not create missing parents. That differs from PathFor, which makes the data
    // folder when needed.
    EXPECT_FALSE(Storage::WriteFileAtomic(folder.Path() / "nowhere" / "a.json", std::string_view("x")));
    EXPECT_FALSE(Storage::WriteFileAtomic(fs::path(), std::string_view("x")));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(StorageTest, ConcurrentWritersNeverMixContents) {
    fs::path path = Storage::PathFor("shared.json");
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t)
        writers.emplace_back([&path, t] {
            // Each thread writes its own letter, from 'a' for 0 to 'h' for 7, so a file put
            // together from two writers would contain two different letters.
            std::string payload(50000, static_cast<char>('a' + t));
            for (int i = 0; i < 10; ++i)
                EXPECT_TRUE(Storage::WriteFileAtomic(path, payload));
        });
    for (std::thread& writer : writers)
        writer.join();
    // Which thread finishes last is left open. The text is therefore compared with its own first
    // letter instead of a fixed one.
    std::string text = ReadText(path);
    ASSERT_EQ(text.size(), 50000u);
    EXPECT_EQ(text, std::string(50000, text[0]));
    // Eighty writes shared one target, and each had to clear its own temporary away.
    EXPECT_THAT(folder.Names(), ::testing::ElementsAre("shared.json"));
}

TEST(FileWriteTable, OneOwnerAtATime) {
    fs::path path = "/tmp/quellhorn-lock-test/save.json";
    EXPECT_FALSE(Storage::IsFileLocked(path));
    EXPECT_TRUE(Storage::TryLockFile(path));
    EXPECT_TRUE(Storage::IsFileLocked(path));
    // Even the holder is turned down: the lock is not re-entrant, and the call gives an answer at
    // once instead of waiting for a release.
    EXPECT_FALSE(Storage::TryLockFile(path));
    // The same file spelt another way is the same lock.
    EXPECT_FALSE(Storage::TryLockFile("/tmp/quellhorn-lock-test/x/../save.json"));
    EXPECT_FALSE(Storage::IsFileLocked("/tmp/quellhorn-lock-test/other.json"));
    Storage::UnlockFile(path);
    EXPECT_FALSE(Storage::IsFileLocked(path));
    EXPECT_TRUE(Storage::TryLockFile(path));
    Storage::UnlockFile(path);
}

TEST(FileWriteTable, UnlockingAFreeFileWarns) {
    LogCapture capture;
    // No one holds this path. The call is tolerated, but it is logged because it points to an
    // unpaired unlock in the caller.
    Storage::UnlockFile("/tmp/quellhorn-lock-test/never.json");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST(FileWriteTable, RacingThreadsGetExactlyOneWinnerPerRound) {
    fs::path path = "/tmp/quellhorn-lock-test/race.json";
    // A race may stay hidden in a single round, so it is repeated with fresh threads and a fresh
    // count.
    for (int round = 0; round < 50; ++round) {
        std::atomic<int> winners{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                // The winner keeps the lock when its thread ends. A thread that starts late still
                // finds it taken, so the count must be 1 even if the threads happen to run one
                // after another.
                if (Storage::TryLockFile(path))
                    ++winners;
            });
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_EQ(winners.load(), 1);
        // The main thread releases what another thread took, so ownership must not be tied to a
        // thread. Without this release the next round would have no winner.
        Storage::UnlockFile(path);
    }
}

TEST_F(StorageTest, AFirstWriteSucceedsBesideLeftoversOfAnEarlierProcessWithTheSameId) {
    // The names the writer used to give its temporaries: this process's id and a counter from 0.
    const fs::path target = folder.Path() / "game_save";
    // Occupies the names ending in 0 to 31, so a writer that could not cope with a taken name
    // would fail on its first attempt.
    for (int counter = 0; counter < 32; ++counter)
        std::ofstream(folder.Path() /
                      ("game_save.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter)))
            << "left over";
    ASSERT_TRUE(Storage::WriteFileAtomic(target, std::string_view("new")));
    EXPECT_EQ(ReadText(target), "new");
}

TEST_F(StorageTest, StaleTemporariesAreRemovedAndOthersKept) {
    const std::string self = std::to_string(::getpid());
    // A process id beyond any the kernel hands out, so no process runs under it.
    const std::string gone = "4194305";
    // This very process runs, but at start none of its writes can be under way yet.
    const std::vector<std::string> stale = {"game_save.tmp-" + gone + "-0", "game_save.tmp-" + self + "-15",
                                            "preferences.json.tmp-" + gone + "-9f3c2a01b4e5d6c7"};
    // Near misses of the pattern "target.tmp-process-suffix": "game_save.tmp-1" lacks the last
    // part, ".tmp-" has no target before it, "game_save.tmp--1" has an empty process id, and
    // "notes.tmp-12-x" ends in a letter that is not a hexadecimal digit. Such files may belong to
    // the user.
    const std::vector<std::string> kept = {"game_save",       "game_save.bad",       "notes.tmp-12-x",
                                           "game_save.tmp-1", ".tmp-" + gone + "-1", "game_save.tmp--1"};
    for (const std::string& name : stale)
        std::ofstream(folder.Path() / name) << "stale";
    for (const std::string& name : kept)
        std::ofstream(folder.Path() / name) << "mine";
    // The name fits the pattern completely, but this is a folder, and clean-up applies to files.
    fs::create_directory(folder.Path() / ("saves.tmp-" + gone + "-1"));

    LogCapture log;
    // The result is the number of files removed, one for each stale name.
    EXPECT_EQ(Storage::RemoveStaleTemporaries(folder.Path()), 3);
    std::vector<std::string> expected = kept;
    expected.push_back("saves.tmp-" + gone + "-1");
    // The folder's names are compared as a sorted list, so the expected ones need the same order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "a normal start logs nothing at warning level";
}

TEST_F(StorageTest, TemporariesOfARunningWriterAreKept) {
    // The parent of this test runs, so its temporary may belong to a write under way.
    const std::string name = "game_save.tmp-" + std::to_string(::getppid()) + "-00ab";
    std::ofstream(folder.Path() / name) << "being written";
    // The parent differs from the process running this test, whose own id counts as stale. A live
    // foreign process is enough to keep the file, whatever its suffix.
    EXPECT_EQ(Storage::RemoveStaleTemporaries(folder.Path()), 0);
    EXPECT_TRUE(fs::exists(folder.Path() / name));
}

TEST_F(StorageTest, AFifoIsRefusedAtOnceInsteadOfWaitedOn) {
    const fs::path fifo = folder.Path() / "game_save";
    // Opening a FIFO for reading normally blocks until some process opens it for writing, and no
    // one does here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    LogCapture log;
    std::vector<uint8_t> bytes{1, 2, 3};
    const auto started = std::chrono::steady_clock::now();
    // On a thread, so that a read which blocks shows up as a failed test instead of a hung one.
    std::atomic<bool> done{false};
    // Starts as true so that the later check for false proves the reader stored a result.
    bool read = true;
    std::thread reader([&] {
        read = Storage::ReadFile(fifo, bytes);
        done = true;
    });
    // Polls for at most a second, which separates a refusal at once from a read that hangs.
    while (!done && std::chrono::steady_clock::now() - started < std::chrono::seconds(1))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Taken once before the rescue, because the rescue itself lets the reader finish and set the
    // flag.
    const bool rescued = !done;
    if (rescued) {
        // Let the blocked open go on so the thread can be joined.
        int writer = ::open(fifo.c_str(), O_WRONLY);
        ::close(writer);
    }
    // The plain variables "read" and "bytes" are written by the other thread, so they may be
    // looked at only after the join.
    reader.join();
    EXPECT_FALSE(rescued) << "reading the FIFO waited for a writer";
    EXPECT_FALSE(read);
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a regular file"));
}
