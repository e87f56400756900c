#pragma once

#include "core/save/SaveStream.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core::Save {

// How reading a save file came out.
enum class ReadStatus {
    Missing = 0,    // no such file
    Read = 1,       // the cells were read
    Unreadable = 2, // the file exists but could not be read as a save; the error says why
};

// Reads and writes save streams in the data folder and keeps the in-process claim that a writer
// holds on a file from before its work starts until the new file has replaced the old, so that
// two writes of one file never overlap and an older copy never lands on a newer one.
class SerializationHelper {
public:
    // The data folder with "/" appended; fixed on first use after each engine start.
    static std::string persistentDataPath();
    // The path of `fileName` in the data folder; empty (and logged) for a name that is not plain.
    static std::filesystem::path PersistentPath(std::string_view fileName);

    // Reads the save stream in `fileName` into `cells`.
    static ReadStatus DeserializePersistent(std::string_view fileName, std::vector<StoredCell>& cells,
                                            std::string& error);
    // Writes the stream of `image` to `fileName` through a temporary file of its own that then
    // replaces it; false with `error` set on failure (the old file is untouched). Safe from any
    // thread; the caller holds the file's claim.
    static bool SerializePersistent(const SaveStreamImage& image, std::string_view fileName,
                                    std::string& error);

    // Claims `fileName` for one write; false when another write holds it. Thread-safe.
    static bool TryLockFile(std::string_view fileName);
    // Ends a claim taken with TryLockFile.
    static void UnlockFile(std::string_view fileName);
    // True while a write holds `fileName`, whether or not the file exists yet.
    static bool IsFileLocked(std::string_view fileName);
    // Deletes `fileName` from the data folder if it is there.
    static void DeletePersistent(std::string_view fileName);
};

} // namespace Quellhorn::Core::Save
