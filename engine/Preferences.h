#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quellhorn::Engine {

// Small player settings (volume, last profile, key choices) kept as typed key-value pairs in
// "preferences.json" in the data folder. The file is read on first use; changes stay in memory
// until Save commits them with an atomic write, so a crash can never leave half a file. A damaged
// file is kept aside as "preferences.json.bad" and the store starts empty. Thread-safe.
class Preferences {
public:
    // The text stored under `key`, or `defaultValue` when there is none or it is not text.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // Stores text under `key`, replacing any value of any type.
    static void SetString(std::string_view key, std::string_view value);
    // The integer stored under `key`, or `defaultValue` when there is none or it is not an integer.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    // Stores an integer under `key`.
    static void SetInt(std::string_view key, int32_t value);
    // The number stored under `key` (integers too), or `defaultValue` when there is none.
    static float GetFloat(std::string_view key, float defaultValue = 0);
    // Stores a float under `key`; non-finite values are stored as the nearest finite one (NaN as 0).
    static void SetFloat(std::string_view key, float value);

    // True when some value is stored under `key`.
    static bool HasKey(std::string_view key);
    // Removes `key` and its value.
    static void DeleteKey(std::string_view key);
    // Removes every key.
    static void DeleteAll();

    // Commits the current values to the file; false (old file untouched) on failure.
    static bool Save();
    // Drops the values in memory, unsaved changes included, and reads the file again on next use
    // from the data folder as it is then.
    static void Reload();
};

} // namespace Quellhorn::Engine
