/*
 * Turns save file names into paths in the data folder and moves save images between memory and
 * disk. Each operation on a named file goes through PersistentPath first, so a name that is not
 * plain never reaches the disk. Reading takes the whole file into memory and lets SaveStream
 * decode it; writing encodes the whole stream before storage is touched. The claim functions pass
 * the same resolved path to storage, and SerializePersistent does not take the claim itself, so
 * its caller must claim first and release afterwards.
 */
#include "core/save/SerializationHelper.h"

#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/Storage.h"

#include <fmt/format.h>
#include <mutex>
#include <optional>

namespace Quellhorn::Core::Save {

namespace fs = std::filesystem;

namespace {

// Guards dataPath, which a worker writing a save and the main thread may both ask for.
std::mutex pathMutex;
std::optional<std::string> dataPath;

// Forgets the cached folder at process start, so the next call asks storage for it again.
Engine::StartupHook clearPath{Engine::StartupPhase::ProcessStart, [] {
                                  std::lock_guard lock(pathMutex);
                                  dataPath.reset();
                              }};

} // namespace

std::string SerializationHelper::persistentDataPath() {
    std::lock_guard lock(pathMutex);
    if (!dataPath)
        dataPath = Engine::Storage::DataFolder().string() + "/";
    return *dataPath;
}

fs::path SerializationHelper::PersistentPath(std::string_view fileName) {
    // The explicit length 3 keeps the NUL in the set of refused characters; without it the literal
    // would end at the NUL. "save.dat" passes, while "", "a/b" and "..x" do not.
    bool plain = !fileName.empty() && fileName.find("..") == std::string_view::npos &&
                 fileName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
    if (!plain) {
        Engine::Log::Error("Refusing save file name '{}': it must be a plain file name", fileName);
        return {};
    }
    return fs::path(persistentDataPath() + std::string(fileName));
}

ReadStatus SerializationHelper::DeserializePersistent(std::string_view fileName,
                                                      std::vector<StoredCell>& cells, std::string& error) {
    cells.clear();
    fs::path path = PersistentPath(fileName);
    // Passing an error code keeps the file system queries from throwing; a failed existence query
    // counts as Missing.
    std::error_code existsError;
    if (path.empty() || !fs::exists(path, existsError))
        return ReadStatus::Missing;
    // A FIFO or a device would make the start wait on it, or read something that is no save.
    if (!fs::is_regular_file(path, existsError)) {
        error = fmt::format("{} is not a regular file", path.string());
        return ReadStatus::Unreadable;
    }
    std::vector<uint8_t> bytes;
    if (!Engine::Storage::ReadFile(path, bytes)) {
        error = fmt::format("{} exists but cannot be read", path.string());
        return ReadStatus::Unreadable;
    }
    if (!SaveStream::Read(bytes, cells, error))
        return ReadStatus::Unreadable;
    return ReadStatus::Read;
}

bool SerializationHelper::SerializePersistent(const SaveStreamImage& image, std::string_view fileName,
                                              std::string& error) {
    fs::path path = PersistentPath(fileName);
    if (path.empty()) {
        error = fmt::format("'{}' is not a plain file name", fileName);
        return false;
    }
    std::vector<uint8_t> bytes;
    // Encoding can fail, for instance on a capacity below the cell count, and at this point the
    // old file is still untouched.
    if (!SaveStream::Write(image, bytes, error))
        return false;
    if (!Engine::Storage::WriteFileAtomic(path, bytes)) {
        error = fmt::format("{} could not be written", path.string());
        return false;
    }
    return true;
}

bool SerializationHelper::TryLockFile(std::string_view fileName) {
    fs::path path = PersistentPath(fileName);
    return !path.empty() && Engine::Storage::TryLockFile(path);
}

void SerializationHelper::UnlockFile(std::string_view fileName) {
    fs::path path = PersistentPath(fileName);
    if (!path.empty())
        Engine::Storage::UnlockFile(path);
}

bool SerializationHelper::IsFileLocked(std::string_view fileName) {
    fs::path path = PersistentPath(fileName);
    return !path.empty() && Engine::Storage::IsFileLocked(path);
}

void SerializationHelper::DeletePersistent(std::string_view fileName) {
    fs::path path = PersistentPath(fileName);
    std::error_code error;
    // Removing a file that isn't there returns false with no error set, so only a real failure is
    // logged.
    if (!path.empty() && !fs::remove(path, error) && error)
        Engine::Log::Error("Cannot delete {}: {}", path.string(), error.message());
}

} // namespace Quellhorn::Core::Save
