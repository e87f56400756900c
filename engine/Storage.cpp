#include "engine/Storage.h"

#include "engine/Log.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <pwd.h>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Quellhorn::Engine {

namespace fs = std::filesystem;

namespace {

std::mutex folderMutex;
fs::path folderOverride;

std::mutex lockTableMutex;
std::set<fs::path> lockedFiles;

std::atomic<uint64_t> tempCounter{0};

// The random part of a temporary's name: fresh entropy mixed with a per-process counter, so two
// names never repeat within a process even if the entropy source did.
uint64_t TempNamePart() {
    static const uint64_t seed = [] {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    }();
    uint64_t x = seed + 0x9E3779B97F4A7C15ull * (tempCounter.fetch_add(1) + 1);
    // SplitMix64's finaliser spreads the counter over all the bits.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The writer's process id if `name` is a temporary of WriteFileAtomic, else 0.
pid_t TemporaryOwner(const std::string& name) {
    const size_t mark = name.rfind(".tmp-");
    if (mark == std::string::npos || mark == 0)
        return 0;
    const size_t dash = name.find('-', mark + 5);
    if (dash == std::string::npos || dash == mark + 5 || dash + 1 == name.size())
        return 0;
    auto digits = [&](size_t from, size_t to, const char* allowed) {
        return name.find_first_not_of(allowed, from) >= to;
    };
    if (!digits(mark + 5, dash, "0123456789") || !digits(dash + 1, name.size(), "0123456789abcdef"))
        return 0;
    long long owner = 0;
    auto parsed = std::from_chars(name.data() + mark + 5, name.data() + dash, owner);
    if (parsed.ec != std::errc() || owner <= 0 || owner > std::numeric_limits<pid_t>::max())
        return 0;
    return static_cast<pid_t>(owner);
}

std::string ErrorText(int error) {
    return std::strerror(error);
}

fs::path DefaultDataFolder() {
    // Relative values of XDG_DATA_HOME are to be ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "quellhorn";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* entry = getpwuid(getuid()))
            home = entry->pw_dir;
    }
    if (home && *home)
        return fs::path(home) / ".local" / "share" / "quellhorn";
    Log::Error("No home folder found; keeping user data in ./quellhorn-data");
    return fs::path("quellhorn-data");
}

// The key of the write table, so that "a/../b" and "b" are the same file.
fs::path LockKey(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

// Writes all of `bytes`, riding out short writes and signals.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

} // namespace

fs::path Storage::DataFolder() {
    fs::path folder;
    {
        std::lock_guard lock(folderMutex);
        folder = folderOverride.empty() ? DefaultDataFolder() : folderOverride;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        Log::Error("Cannot create the data folder {}: {}", folder.string(), error.message());
    return folder;
}

void Storage::SetDataFolder(const fs::path& folder) {
    std::lock_guard lock(folderMutex);
    folderOverride = folder;
}

fs::path Storage::PathFor(std::string_view name) {
    bool bad = name.empty() || name.find("..") != std::string_view::npos ||
               name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
               fs::path(name).is_absolute();
    if (bad) {
        Log::Error("Refusing data file name '{}': it must be a plain file name", name);
        return {};
    }
    return DataFolder() / fs::path(name);
}

bool Storage::ReadFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    // Opening a FIFO for reading waits for a writer, so the kind is checked first, and the open
    // itself never blocks in case the file is swapped in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        Log::Error("Cannot read {}: not a regular file", path.string());
        return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        Log::Error("Cannot open {}: {}", path.string(), ErrorText(errno));
        return false;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Log::Error("Cannot read {}: not a regular file", path.string());
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[64 * 1024];
    // Read to the end rather than trusting st_size, which may change under us.
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            Log::Error("Cannot read {}: {}", path.string(), ErrorText(errno));
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return true;
}

bool Storage::WriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    if (path.empty() || !path.has_filename()) {
        Log::Error("Cannot write '{}': not a file path", path.string());
        return false;
    }
    fs::path folder = path.parent_path();
    fs::path temp;
    int fd = -1;
    // O_EXCL with a random part gives every write its own temporary, across threads and across
    // processes that got the same id as an earlier one whose leftovers are still there.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = path;
        temp += fmt::format(".tmp-{}-{:016x}", ::getpid(), TempNamePart());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        Log::Error("Cannot write {}: cannot create a temporary file: {}", path.string(), ErrorText(errno));
        return false;
    }

    auto fail = [&](const char* step, int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        Log::Error("Cannot write {}: {} failed: {}", path.string(), step, ErrorText(error));
        return false;
    };
    if (!WriteAll(fd, bytes))
        return fail("write", errno);
    if (::fsync(fd) != 0)
        return fail("flush", errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail("close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail("rename", errno);

    // Make the rename itself durable; the new file is already complete, so a failure here is not fatal.
    int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool Storage::WriteFileAtomic(const fs::path& path, std::string_view text) {
    return WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

int Storage::RemoveStaleTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const pid_t owner = TemporaryOwner(name);
        std::error_code entryError;
        if (owner == 0 || !entry.is_regular_file(entryError))
            continue;
        // Another copy of the game may be writing this one right now; a write never takes an hour.
        const bool ownerRuns = owner != ::getpid() && (::kill(owner, 0) == 0 || errno == EPERM);
        const auto written = entry.last_write_time(entryError);
        if (ownerRuns && !entryError && now - written < std::chrono::hours(1))
            continue;
        if (fs::remove(entry.path(), entryError)) {
            Log::Info("Removed {}, left behind by an interrupted save", entry.path().string());
            ++removed;
        }
    }
    return removed;
}

bool Storage::TryLockFile(const fs::path& path) {
    fs::path key = LockKey(path);
    std::lock_guard lock(lockTableMutex);
    return lockedFiles.insert(key).second;
}

void Storage::UnlockFile(const fs::path& path) {
    fs::path key = LockKey(path);
    std::lock_guard lock(lockTableMutex);
    if (lockedFiles.erase(key) == 0)
        Log::Warning("Unlocking {}, which was not locked", path.string());
}

bool Storage::IsFileLocked(const fs::path& path) {
    fs::path key = LockKey(path);
    std::lock_guard lock(lockTableMutex);
    return lockedFiles.count(key) != 0;
}

} // namespace Quellhorn::Engine
