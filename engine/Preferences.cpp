/*
 * Keeps typed key-value pairs in one map in memory and moves them between that map and a JSON
 * file. Each public method takes the mutex, and all but Reload then call EnsureLoaded, so the
 * first of them to run reads the file. Setters and deletes change only the map, and Save writes
 * the whole map out. The helpers in the unnamed namespace take no lock themselves and count on
 * their caller holding it, since one thread must not lock a std::mutex twice.
 */
#include "engine/Preferences.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Storage.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

namespace Quellhorn::Engine {

namespace {

using Value = std::variant<int32_t, float, std::string>;

constexpr std::string_view FileName = "preferences.json";

std::mutex mutex;
bool loaded = false;
std::filesystem::path filePath;
// `std::less<>` lets `find` take a string_view without building a std::string for the lookup.
std::map<std::string, Value, std::less<>> values;

std::string_view Text(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Keeps the damaged bytes for a human to look at; the store then starts empty.
void SetAside(const std::vector<uint8_t>& bytes, std::string_view problem) {
    std::filesystem::path badPath = filePath;
    // `+=` extends the file name itself, where `/=` would add a path component.
    badPath += ".bad";
    Log::Error("{}: damaged preferences ({}); keeping a copy as {} and starting empty", filePath.string(),
               problem, badPath.filename().string());
    Storage::WriteFileAtomic(badPath, bytes);
}

void LoadLocked() {
    // Set before any step that can fail, so a missing or damaged file counts as loaded and empty
    // and is not tried again until Reload.
    loaded = true;
    values.clear();
    filePath = Storage::PathFor(FileName);
    std::error_code error;
    if (filePath.empty() || !std::filesystem::exists(filePath, error))
        return;
    std::vector<uint8_t> bytes;
    if (!Storage::ReadFile(filePath, bytes))
        return;

    nlohmann::json document;
    try {
        document = nlohmann::json::parse(Text(bytes));
    } catch (const nlohmann::json::parse_error& parseError) {
        SetAside(bytes, parseError.what());
        return;
    }
    // JSON such as `[1, 2]` parses without an error yet holds no keys, so it is treated as damage
    // too.
    if (!document.is_object()) {
        SetAside(bytes, "the top is not an object");
        return;
    }
    for (const auto& [key, stored] : document.items()) {
        float number = 0;
        // The parser keeps non-negative whole numbers as unsigned and negative ones as signed, so
        // each kind has its own range check: -5 passes the first, 7 the second, and 3000000000
        // fits neither and is skipped with a warning.
        if (stored.is_string()) {
            values[key] = stored.get<std::string>();
        } else if (stored.is_number_integer() && !stored.is_number_unsigned() &&
                   stored.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                   stored.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
            values[key] = static_cast<int32_t>(stored.get<int64_t>());
        } else if (stored.is_number_unsigned() &&
                   stored.get<uint64_t>() <= std::numeric_limits<int32_t>::max()) {
            values[key] = static_cast<int32_t>(stored.get<uint64_t>());
        } else if (stored.is_number_float() && Json::NarrowToFloat(stored.get<double>(), number)) {
            values[key] = number;
        } else {
            Log::Warning("{}: skipping '{}': {} is not a text, int or float preference", filePath.string(),
                         key, stored.dump());
        }
    }
}

void EnsureLoaded() {
    if (!loaded)
        LoadLocked();
}

// Null both when the key is missing and when it holds another type. The pointer leads into the
// map, so it may be used only while the caller holds the mutex.
template <class T> const T* Find(std::string_view key) {
    auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

void Store(std::string_view key, Value value) {
    auto found = values.find(key);
    if (found == values.end())
        values.emplace(std::string(key), std::move(value));
    else
        found->second = std::move(value);
}

} // namespace

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    const std::string* text = Find<std::string>(key);
    // The result is built before `lock` is released, so no other thread can change the text during
    // the copy.
    return text ? *text : std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    Store(key, std::string(value));
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    // A stored float is not converted: with 2.5 under the key, the default comes back.
    const int32_t* number = Find<int32_t>(key);
    return number ? *number : defaultValue;
}

void Preferences::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    Store(key, value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    if (const float* number = Find<float>(key))
        return *number;
    // A hand-edited "volume": 1 is still a number the player meant.
    if (const int32_t* whole = Find<int32_t>(key))
        return static_cast<float>(*whole);
    return defaultValue;
}

void Preferences::SetFloat(std::string_view key, float value) {
    float finite = value;
    if (!std::isfinite(value)) {
        // NaN has to be tested first: it fails `value > 0` as well and would otherwise be stored
        // as the lowest float.
        finite = std::isnan(value) ? 0.0f
                 : value > 0       ? std::numeric_limits<float>::max()
                                   : std::numeric_limits<float>::lowest();
        Log::Warning("Preference '{}' set to {}, which cannot be stored; storing {}", key, value, finite);
    }
    std::lock_guard lock(mutex);
    EnsureLoaded();
    Store(key, finite);
}

bool Preferences::HasKey(std::string_view key) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    return values.find(key) != values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    // Loading has to come before the erase, or a later first load would bring the key back from
    // the file.
    if (auto found = values.find(key); found != values.end())
        values.erase(found);
}

void Preferences::DeleteAll() {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    // `loaded` stays true, so the old keys are not read back in; the file itself keeps them until
    // Save.
    values.clear();
}

bool Preferences::Save() {
    std::lock_guard lock(mutex);
    // Loading first keeps a Save before any read from wiping what is on disk.
    EnsureLoaded();
    if (filePath.empty())
        return false;
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const float* number = std::get_if<float>(&value))
            document[key] = Json::ShortestDouble(*number);
        else if (const int32_t* whole = std::get_if<int32_t>(&value))
            document[key] = *whole;
        else
            document[key] = std::get<std::string>(value);
    }
    // Text that is not valid UTF-8 gets replacement characters here, where the default handler
    // would throw out of Save.
    std::string text = document.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    return Storage::WriteFileAtomic(filePath, text);
}

void Preferences::Reload() {
    std::lock_guard lock(mutex);
    // Nothing is read here. The next call that reaches EnsureLoaded works out the path anew and
    // reads the file.
    loaded = false;
    values.clear();
}

} // namespace Quellhorn::Engine
