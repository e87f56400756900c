// Broken copies of the real data folder, one broken value each: the data checker must name the
// file and the key, and the game's own loader must refuse the value with the same file and key.

#include "abilities/AbilitiesDatabase.h"
#include "core/audio/AudioDatabase.h"
#include "enemies/enemy/EnemiesDatabase.h"
#include "enemies/waves/WaveTrack.h"
#include "engine/DataRecords.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/render/ParticleSystem.h"
#include "engine/timeline/TimelineAsset.h"
#include "run/drops/DropDatabase.h"
#include "run/stage/StagesDatabase.h"
#include "run/ui/WorldSpaceTextManager.h"
#include "tests/support/TempFolder.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

using namespace Quellhorn;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The record of `file` as the game loads it (reader and the loader's own checks), back as JSON.
std::string LoadedByTheGame(const std::string& file, const fs::path& path) {
    // The loaders get the full path of the broken copy and put it in their errors, which is how
    // the test later ties a log entry to this file.
    const std::string source = path.string();
    // Each kind of file has to go through the same checks as in the game. Where the type's own
    // Load includes them, one call is enough; otherwise the refusing step is called separately.
    if (file == "enemies.json") {
        auto record = Core::Enemy::EnemiesDatabase::Load(source);
        return Engine::Json::ToText(record);
    }
    if (file == "abilities.json") {
        Core::Abilities::AbilitiesDatabase record;
        // Reading comes first and refusing second: RefuseUnplayable works on the filled record,
        // and the source is passed again so that its errors can name the file.
        Engine::DataRecords::Load(source, record);
        record.RefuseUnplayable(source);
        return Engine::Json::ToText(record);
    }
    // Matched by prefix, so a new timeline needs no branch of its own. The clip check belongs to
    // the enemy code, not to the engine's timeline type, and so is a separate call.
    if (file.starts_with("timelines/")) {
        Engine::TimelineAsset record;
        Engine::DataRecords::Load(source, record);
        Core::Enemy::RefuseUnplayableClips(record, source);
        return Engine::Json::ToText(record);
    }
    if (file == "stages.json") {
        auto record = Engine::DataRecords::Load<Core::StagesDatabase>(source);
        return Engine::Json::ToText(record);
    }
    if (file == "drops.json") {
        auto record = Core::Drop::DropDatabase::Load(source);
        return Engine::Json::ToText(record);
    }
    if (file == "damage_numbers.json") {
        auto record = Core::UI::WorldSpaceTextSettings::Load(source);
        return Engine::Json::ToText(record);
    }
    if (file == "sounds.json") {
        auto record = Engine::DataRecords::Load<Core::Audio::AudioDatabase>(source);
        return Engine::Json::ToText(record);
    }
    if (file.starts_with("particles/")) {
        Engine::ParticleSettings record;
        Engine::ParticleSettings::Load(source, record);
        return Engine::Json::ToText(record);
    }
    // This marks the test as failed but doesn't stop it, so an empty object is returned to keep
    // the caller's JSON parse from throwing. A table row for a new file needs a branch above.
    ADD_FAILURE() << "no game loader for " << file;
    return "{}";
}

// One row of the table below: a single change to one file and the key that must be blamed for it.
// The members are filled by position, so their order has to match the rows.
struct BrokenValue {
    const char* name;
    // Relative to the data folder, with forward slashes. It picks the loader, and the checker's
    // line must begin with it.
    const char* file;
    // Where the value sits in the file; a null value removes the key.
    const char* pointer;
    // A number is also compared with the loaded record afterwards; for a string or null only the
    // error messages are checked.
    json value;
    // The key path both the checker and the game must name.
    const char* key;
};

// googletest finds this overload by argument lookup and shows the row's name in its messages where
// it would otherwise dump the struct.
void PrintTo(const BrokenValue& c, std::ostream* out) {
    *out << c.name;
}

// The start hooks run once for the whole suite, before its first row. Without the registered clip
// kinds, the timeline rows could not tell a refused clip from one whose kind is merely unknown.
class BrokenData : public ::testing::TestWithParam<BrokenValue> {
protected:
    // The timeline kinds the game registers at start, so stage timelines read their clips.
    static void SetUpTestSuite() { Engine::StartupHooks::Run(Engine::StartupPhase::ProcessStart); }
};

// Runs the data checker on `folder`; its exit status and what it printed.
std::pair<int, std::string> RunChecker(const fs::path& folder) {
    // The quotes keep a folder name with spaces as one argument, and 2>&1 sends the error stream
    // into the same pipe, so findings are seen whichever stream they are printed to.
    std::string command = std::string(QH_DATACHECK) + " '" + folder.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer{};
    // The pipe is read to its end before pclose waits for the process. The other way round, a
    // checker with much to print could block on a full pipe and never exit.
    while (size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), got);
    int status = ::pclose(pipe);
    // A process ended by a signal has no exit status. It gives -1, which can't be mistaken for the
    // 1 that means findings.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace

TEST_P(BrokenData, TheCheckerAndTheGameNameTheFileAndTheKey) {
    const BrokenValue& c = GetParam();
    Testing::TempFolder temp;
    const fs::path folder = temp.Path() / "data";
    // The change is made in a temporary copy of the whole folder, so the real data stays as it is
    // and the checker still finds the other files it may need.
    fs::copy(Engine::DataRecords::Folder(), folder, fs::copy_options::recursive);
    const fs::path path = folder / c.file;
    json document = json::parse(std::ifstream(path));
    const json::json_pointer pointer(c.pointer);
    // Assigning through a pointer would create a missing key without complaint. This stops a row
    // whose path no longer exists from testing a value that nobody reads. An index that now points
    // at a different record still passes, so reordering the data means checking the rows.
    ASSERT_TRUE(document.contains(pointer)) << c.pointer << " is not in the real " << c.file;
    // Null stands for removal, since storing null would leave the key in place. For
    // /enemies/3/build the parent is /enemies/3 and the erased key is build.
    if (c.value.is_null())
        document[pointer.parent_pointer()].erase(pointer.back());
    else
        document[pointer] = c.value;
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before the checker opens it.
    std::ofstream(path) << document.dump(2);

    auto [status, output] = RunChecker(folder);
    // Exactly 1 is required, so a checker that crashes or finds nothing fails even if its output
    // looks right.
    EXPECT_EQ(status, 1) << output;
    bool named = false;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        named = named || (line.starts_with(c.file) && line.find(c.key) != std::string::npos);
    // File and key must stand in the same line. Further lines are allowed, as one broken value may
    // set off more than one finding.
    EXPECT_TRUE(named) << "no line names " << c.file << " and " << c.key << " in:\n" << output;

    // The capture begins after the checker and before the loader, so it holds the errors of this
    // load.
    Engine::LogCapture log;
    const json loaded = json::parse(LoadedByTheGame(c.file, path));
    bool refused = false;
    for (const Engine::LogCapture::Entry& entry : log.Entries())
        refused = refused || (entry.level >= Engine::LogLevel::Error &&
                              entry.message.find(path.string()) != std::string::npos &&
                              entry.message.find(c.key) != std::string::npos);
    // One entry must satisfy all three conditions: error level or above, the full path and the
    // key. A warning, or a path and a key spread over two messages, is not enough.
    EXPECT_TRUE(refused) << "the game logged no error naming " << path << " and " << c.key;
    // A refused number keeps the record's default; a refused kind leaves the clip without a record.
    if (c.value.is_number() && loaded.contains(pointer)) {
        // Only a difference is asked for, since defaults vary by key. If the whole record was left
        // out and the pointer finds nothing, this check is skipped.
        EXPECT_NE(loaded[pointer], c.value) << "the game kept the broken value";
    }
}

// Every count, rate, duration and chance has a sane span; records the game could not mean are
// named too (a repeated enemy kind, a missing build, an unknown clip kind).
INSTANTIATE_TEST_SUITE_P(
    OneBrokenValueEach, BrokenData,
    ::testing::Values(
        BrokenValue{"HugeVolley", "enemies.json", "/enemies/4/build/rangedAttack/maxProjectilesPerAttack",
                    100000, "enemies[4].build.rangedAttack.maxProjectilesPerAttack"},
        BrokenValue{"VolleyPastInt", "enemies.json", "/enemies/4/build/rangedAttack/maxProjectilesPerAttack",
                    2000000000, "enemies[4].build.rangedAttack.maxProjectilesPerAttack"},
        BrokenValue{"NegativeCooldown", "enemies.json", "/enemies/9/build/rangedAttack/rangedAttackCooldown",
                    -2, "enemies[9].build.rangedAttack.rangedAttackCooldown"},
        BrokenValue{"NegativeDropChance", "enemies.json", "/enemies/0/enemyDrop/0/chance", -5,
                    "enemies[0].enemyDrop[0].chance"},
        BrokenValue{"DropChanceOver100", "enemies.json", "/enemies/2/enemyDrop/1/chance", 250,
                    "enemies[2].enemyDrop[1].chance"},
        BrokenValue{"NegativeDissolve", "enemies.json", "/dissolveSettings/duration", -1,
                    "dissolveSettings.duration"},
        BrokenValue{"RepeatedEnemyKind", "enemies.json", "/enemies/1/type", 0, "enemies[1]"},
        BrokenValue{"MissingBuild", "enemies.json", "/enemies/3/build", nullptr, "enemies[3].build"},
        BrokenValue{"NegativeActiveCapacity", "abilities.json", "/activeAbilitiesCapacity", -1,
                    "activeAbilitiesCapacity"},
        BrokenValue{"HugePassiveCapacity", "abilities.json", "/passiveAbilitiesCapacity", 1000000,
                    "passiveAbilitiesCapacity"},
        BrokenValue{"HugeProjectileCount", "abilities.json", "/abilities/18/levels/0/projectileCount", 50000,
                    "abilities[18].levels[0].projectileCount"},
        BrokenValue{"NegativeBurstEnemies", "timelines/meadow.json", "/tracks/13/clips/0/record/enemiesCount",
                    -3, "tracks[13].clips[0].record.enemiesCount"},
        BrokenValue{"NegativeBurstCount", "timelines/meadow.json", "/tracks/13/clips/0/record/burstCount", -1,
                    "tracks[13].clips[0].record.burstCount"},
        BrokenValue{"HugeMaintainedCount", "timelines/meadow.json", "/tracks/8/clips/0/record/enemiesCount",
                    1000000, "tracks[8].clips[0].record.enemiesCount"},
        BrokenValue{"FloodingStream", "timelines/meadow.json",
                    "/tracks/1/clips/0/record/continuousSpawnPerSecond", 1e6,
                    "tracks[1].clips[0].record.continuousSpawnPerSecond"},
        BrokenValue{"NegativeClipDuration", "timelines/meadow.json", "/tracks/2/clips/0/duration", -5,
                    "tracks[2].clips[0].duration"},
        BrokenValue{"UnknownClipKind", "timelines/meadow.json", "/tracks/3/clips/0/kind", "NoSuchWave",
                    "tracks[3].clips[0].kind"},
        BrokenValue{"PropChanceOver100", "stages.json", "/stages/0/stageFieldData/propChances/0/chance", 250,
                    "stages[0].stageFieldData.propChances[0].chance"},
        BrokenValue{"NoProps", "stages.json", "/stages/0/stageFieldData/propChances/0/maxAmount", 0,
                    "stages[0].stageFieldData.propChances[0].maxAmount"},
        BrokenValue{"NegativeDropCooldown", "drops.json", "/gems/0/dropCooldown", -1, "gems[0].dropCooldown"},
        BrokenValue{"EndlessDamageNumbers", "damage_numbers.json", "/duration", 1e9, "duration"},
        BrokenValue{"NegativeSoundInterval", "sounds.json", "/sounds/0/cooldown", -1, "sounds[0].cooldown"},
        BrokenValue{"MillionParticles", "particles/hit_sparks.json", "/maxParticles", 1000000,
                    "maxParticles"},
        BrokenValue{"ParticleFlood", "particles/hit_sparks.json", "/rateOverTime", 1e7, "rateOverTime"}),
    [](const ::testing::TestParamInfo<BrokenValue>& param) { return std::string(param.param.name); });
