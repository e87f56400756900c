#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {

// The per-user data folder and the only sanctioned way to read and write files in it. Names from
// outside (save slots, tool input) are turned into paths by PathFor, which refuses anything that
// could leave the folder. Writes are atomic: a crash or a full disk leaves either the old file or
// the new one, never a mix. A small in-process table lets writers claim a file while they work.
namespace Storage {

// The data folder, created if missing: the override if one is set, else
// $XDG_DATA_HOME/quellhorn, else ~/.local/share/quellhorn.
std::filesystem::path DataFolder();
// Overrides the data folder (--user-dir, tests); an empty path restores the default.
void SetDataFolder(const std::filesystem::path& folder);
// The path of file `name` inside the data folder, or an empty path (and a logged error) when the
// name is empty, absolute, contains ".." or a path separator.
std::filesystem::path PathFor(std::string_view name);

// Reads a whole regular file into `bytes`. Logs an error and returns false (bytes empty) on failure;
// anything but a regular file (a FIFO, a device, a folder) is refused without waiting on it.
bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes);
// Replaces `path` with `bytes` through a flushed temporary file in the same folder. On failure the
// old file is untouched, no temporary is left, an error is logged and false returned.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
// The same for text.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text);
// Deletes from `folder` the temporaries that writes of earlier runs of the game left behind when they
// were cut off ("<name>.tmp-<process>-<random>"), keeping those of a process still running that
// are less than an hour old. Called at start, before this process writes anything: temporaries with
// this process's own id are an earlier process's. Returns how many were deleted; each is logged.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// Claims `path` for writing; false when someone already holds it. Thread-safe.
bool TryLockFile(const std::filesystem::path& path);
// Releases a claim taken with TryLockFile.
void UnlockFile(const std::filesystem::path& path);
// True while some owner holds `path`.
bool IsFileLocked(const std::filesystem::path& path);

} // namespace Storage

} // namespace Quellhorn::Engine
