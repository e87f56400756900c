// The data checker: reads every design-time record of the game from a data folder (the source
// tree's, or the one named on the command line) and reports each broken record with its file and
// key: unreadable files and fields, and references that lead nowhere (a stage or currency id, a
// sound name, an unknown kind of unlock condition, a sprite that an animator or a particle system
// names). Every drawing of the sprite sheet is rasterised once, so a file the image loader cannot
// read is caught too. Exits 1 when anything is broken.

#include "abilities/AbilitiesDatabase.h"
#include "abilities/bouncing/BouncingTemplates.h"
#include "abilities/exploding/ExplodingTemplates.h"
#include "abilities/orbits/OrbitTemplates.h"
#include "abilities/passive/PassiveAbilityBehaviors.h"
#include "abilities/strikes/StrikeTemplates.h"
#include "abilities/thrown/ThrownTemplates.h"
#include "abilities/weapons/WeaponTemplates.h"
#include "core/audio/AudioDatabase.h"
#include "core/currency/CurrenciesDatabase.h"
#include "core/upgrades/UpgradesDatabase.h"
#include "enemies/bosses/BossTemplates.h"
#include "enemies/bosses/BossfightDatabase.h"
#include "enemies/enemy/EnemiesDatabase.h"
#include "enemies/projectiles/EnemyProjectileTemplates.h"
#include "enemies/waves/WaveTrack.h"
#include "engine/DataRecords.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/timeline/TimelineAsset.h"
#include "run/characters/CharactersDatabase.h"
#include "run/drops/DropDatabase.h"
#include "run/experience/ExperienceData.h"
#include "run/field/BossFenceTemplates.h"
#include "run/field/StageFieldTemplates.h"
#include "run/player/PlayerSetup.h"
#include "run/shell/ProjectSettings.h"
#include "run/stage/StagesDatabase.h"
#include "run/ui/WorldSpaceTextManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Quellhorn;

namespace {

// Loads the game's data records one by one, turns whatever the loaders log into counted reports,
// and then checks the references between records. The checker holds the folder and the problem
// count, while main does the cross-checks with sets of known names. Order matters throughout:
// names are collected before the records that refer to them are walked, and the sprite sheet is
// loaded before any sprite is looked up. A problem does not stop the run, so one pass lists as
// many as it can, and the count decides the exit code.
class Checker {
public:
    explicit Checker(std::filesystem::path dataFolder) : folder(std::move(dataFolder)) {}

    // Reads `file` into `record`; the reader's own messages name the file and the key at fault.
    template <class R> R Read(const char* file) {
        // The record starts from its defaults and is returned even when loading logged problems.
        // The checks that follow must therefore cope with empty lists and unset fields.
        R record{};
        Logged(file, [&](const std::filesystem::path& path) { Engine::Json::LoadFile(path, record); });
        return record;
    }

    // Runs `load` on the path of `file` and reports every warning or error it logs against `file`.
    template <class F> void Logged(const std::string& file, F&& load) {
        // The capture lives only for this call, so messages are charged to the file being loaded.
        // Several callers ignore the path and run a check on a record already in memory, using
        // this just to have the logged messages counted. Entries below warning level are dropped.
        // The key stays empty because the message itself carries the details.
        Engine::LogCapture log;
        load(folder / file);
        for (const Engine::LogCapture::Entry& entry : log.Entries())
            if (entry.level >= Engine::LogLevel::Warning)
                Report(file, "", entry.message);
    }

    // The JSON files of a sub-folder, as paths relative to the data folder, in name order; none
    // when the sub-folder is missing.
    std::vector<std::string> Records(const char* subFolder) const {
        std::vector<std::string> files;
        std::error_code missing;
        // The error code keeps a missing folder from throwing: the iterator then equals the end
        // and the loop does not run.
        for (const auto& entry : std::filesystem::directory_iterator(folder / subFolder, missing))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back(std::string(subFolder) + "/" + entry.path().filename().string());
        // Directory order is unspecified, so sorting keeps the output the same from run to run and
        // machine to machine.
        std::sort(files.begin(), files.end());
        return files;
    }

    // Prints "file: key: problem", or "file: problem" when the key is empty. It writes straight to
    // standard output and not to the log, so a report made while a capture is open is not captured
    // and counted again.
    void Report(const std::string& file, const std::string& key, const std::string& problem) {
        std::printf("%s%s%s: %s\n", file.c_str(), key.empty() ? "" : ": ", key.c_str(), problem.c_str());
        ++problems;
    }

    // Counts reports, so a record with two faults adds two. Main exits with 1 as soon as this is
    // above zero.
    int problems = 0;

private:
    std::filesystem::path folder;
};

// Builds the place of a list entry as the reports show it, counting from 0: ("stages", 2, "id")
// gives "stages[2].id", and without a field "stages[2]". Callers join two results with a dot for a
// list inside a list.
std::string Key(const char* list, size_t index, const char* field = nullptr) {
    std::string key = std::string(list) + "[" + std::to_string(index) + "]";
    return field ? key + "." + field : key;
}

} // namespace

int main(int argc, char** argv) {
    // The first argument names the data folder; without it the game's own folder is used. Further
    // arguments are ignored.
    const std::filesystem::path dataFolder =
        argc > 1 ? std::filesystem::path(argv[1]) : Engine::DataRecords::Folder();
    Checker check(dataFolder);
    // The timeline kinds the game registers at start, so stage timelines read their clips.
    Engine::StartupHooks::Run(Engine::StartupPhase::ProcessStart);

    auto currencies =
        check.Read<Core::Currency::CurrenciesDatabase>(Core::Currency::CurrenciesDatabase::DATA_PATH);
    // Upgrades and project settings are read only for the problems their loading logs. The other
    // records here are kept because later checks look things up in them.
    check.Read<Core::Upgrades::UpgradesDatabase>(Core::Upgrades::UpgradesDatabase::DATA_PATH);
    check.Read<Core::ProjectSettings>(Core::ProjectSettings::DATA_PATH);
    auto sounds = check.Read<Core::Audio::AudioDatabase>(Core::Audio::AudioDatabase::DATA_PATH);
    auto stages = check.Read<Core::StagesDatabase>(Core::StagesDatabase::DATA_PATH);
    auto characters = check.Read<Core::CharactersDatabase>(Core::CharactersDatabase::DATA_PATH);
    const std::string fieldFile(Core::StageFieldTemplates::FILE);
    auto fieldTemplates = check.Read<Core::StageFieldTemplates>(fieldFile.c_str());

    std::set<std::string> soundNames;
    for (const auto& sound : sounds.sounds)
        soundNames.insert(sound.name);
    // Shared by the purchase conditions of stages and the prices of characters. The caller passes
    // the key of the price itself, so the report points at the right entry.
    auto checkPrice = [&](const char* file, const std::string& key, const Core::Currency::Price& price) {
        if (!currencies.GetCurrency(price.currencyId))
            check.Report(file, key, "no currency has the id \"" + price.currencyId + "\"");
    };

    const char* stagesFile = Core::StagesDatabase::DATA_PATH;
    if (stages.stages.empty())
        check.Report(stagesFile, "stages", "the stage list is empty");
    std::set<std::string> stageIds;
    for (size_t i = 0; i < stages.stages.size(); ++i) {
        const Core::StageData& stage = stages.stages[i];
        // An empty id is reported without being inserted. A repeated one is reported at its later
        // place: with the ids a, b, a the report names stages[2].
        if (stage.Id().empty() || !stageIds.insert(stage.Id()).second)
            check.Report(stagesFile, Key("stages", i, "id"),
                         "the id \"" + stage.Id() + "\" is empty or repeated");
        if (!Core::IsKnownStageType(stage.stageType))
            check.Report(stagesFile, Key("stages", i, "stageType"),
                         "no kind of field " + std::to_string(static_cast<int>(stage.stageType)));
        // The music name matters only when the stage asks for its own music, so a leftover name on
        // other stages is not reported.
        if (stage.useCustomMusic && !soundNames.contains(stage.musicName))
            check.Report(stagesFile, Key("stages", i, "musicName"),
                         "no sound is named \"" + stage.musicName + "\"");
        const auto& conditions = stage.stageUnlockData.unlockConditions;
        for (size_t j = 0; j < conditions.size(); ++j) {
            // Gives, for example, "stages[1].stageUnlockData.unlockConditions[0]", to which the
            // reports below add the field at fault.
            std::string key = Key("stages", i) + "." + Key("stageUnlockData.unlockConditions", j);
            const Core::StageUnlockCondition* condition = conditions[j].condition.get();
            // A null condition has no kind to test, so the report is made against its type and the
            // walk goes on with the next one.
            if (!condition) {
                check.Report(stagesFile, key + ".type", "unknown kind of unlock condition");
                continue;
            }
            // Stays empty for kinds that name no stages, so the loop below then does nothing.
            std::vector<std::string> listed;
            if (auto* all = dynamic_cast<const Core::AllStagesCompletedCondition*>(condition))
                listed = all->stages;
            if (auto* any = dynamic_cast<const Core::AnyStageCompletedCondition*>(condition))
                listed = any->stages;
            for (size_t k = 0; k < listed.size(); ++k)
                if (!stages.FindStage(listed[k]))
                    check.Report(stagesFile, key + "." + Key("stages", k),
                                 "no stage has the id \"" + listed[k] + "\"");
            if (auto* purchase = dynamic_cast<const Core::PurchasedCondition*>(condition))
                checkPrice(stagesFile, key + ".price", purchase->price);
        }
        if (stage.timeline.empty()) {
            check.Report(stagesFile, Key("stages", i, "timeline"), "the stage names no timeline");
        } else {
            auto timeline = check.Read<Engine::TimelineAsset>(stage.timeline.c_str());
            // Written as a negated comparison so that a duration that is not a number is reported
            // too, along with zero and negative ones.
            if (!(timeline.duration() > 0))
                check.Report(stage.timeline, "tracks", "the timeline has no clip that lasts");
        }
    }

    const char* charactersFile = Core::CharactersDatabase::DATA_PATH;
    if (characters.characterDatas.empty())
        check.Report(charactersFile, "characterDatas", "the character list is empty");
    // Same rule as for the stages, in a set of its own, so a character and a stage may share an
    // id.
    std::set<std::string> characterIds;
    for (size_t i = 0; i < characters.characterDatas.size(); ++i) {
        const Core::CharacterDataSO& character = characters.characterDatas[i];
        if (character.Id().empty() || !characterIds.insert(character.Id()).second)
            check.Report(charactersFile, Key("characterDatas", i, "id"),
                         "the id \"" + character.Id() + "\" is empty or repeated");
        checkPrice(charactersFile, Key("characterDatas", i, "price"), character.price);
        if (character.baseHP < 1)
            check.Report(charactersFile, Key("characterDatas", i, "baseHP"), "below 1");
        if (character.baseDamage < 1)
            check.Report(charactersFile, Key("characterDatas", i, "baseDamage"), "below 1");
    }

    // A tile without an area would be laid on top of itself for ever; the field refuses it.
    std::map<std::string, Engine::Vector2> tileSizes;
    std::set<std::string> borderNames, propNames;
    for (size_t i = 0; i < fieldTemplates.tiles.size(); ++i) {
        const Core::StageTileTemplateData& tile = fieldTemplates.tiles[i];
        // The negated tests also catch sizes that are not numbers. A refused tile is left out of
        // tileSizes, so a stage that uses it is reported below as naming no template. When two
        // tiles share a name, the size of the later one is kept.
        if (!(tile.size.x > 0) || !(tile.size.y > 0))
            check.Report(fieldFile, Key("tiles", i, "size"), "a tile must be wider and taller than 0");
        else
            tileSizes[tile.name] = tile.size;
    }
    // Border pieces follow the same size rule, but only their names are kept, since no later check
    // needs their size.
    for (size_t i = 0; i < fieldTemplates.borders.size(); ++i) {
        const Core::StageTileTemplateData& piece = fieldTemplates.borders[i];
        if (!(piece.size.x > 0) || !(piece.size.y > 0))
            check.Report(fieldFile, Key("borders", i, "size"), "a piece must be wider and taller than 0");
        else
            borderNames.insert(piece.name);
    }
    for (const auto& prop : fieldTemplates.props)
        propNames.insert(prop.name);
    // A second walk over the stages, possible only now that the names of tiles, borders and props
    // have been collected.
    for (size_t i = 0; i < stages.stages.size(); ++i) {
        const Core::StageFieldData& look = stages.stages[i].stageFieldData;
        const std::vector<std::string> tiles = look.GetChunks();
        for (size_t k = 0; k < tiles.size(); ++k) {
            auto tile = tileSizes.find(tiles[k]);
            if (tile == tileSizes.end()) {
                check.Report(stagesFile, Key("stages", i) + "." + Key("stageFieldData.chunks", k),
                             "no tile template is named \"" + tiles[k] + "\"");
                // Without a template there is no size to test the margins against.
                continue;
            }
            // The walled fields' limits are the tile's bounds pushed out by the margins.
            if (stages.stages[i].stageType == Core::StageType::Endless)
                continue;
            // A negative margin moves a wall inwards. A tile 20 wide with margins -12 and -9
            // leaves 20 - 12 - 9 = -1, so the walls have crossed; with -10 and -10 the width is
            // exactly 0 and passes. Each tile is tested, so a stage with several can be reported
            // more than once.
            if (tile->second.x + look.leftMargin + look.rightMargin < 0)
                check.Report(stagesFile, Key("stages", i) + ".stageFieldData.leftMargin",
                             "the left and right margins make the walls cross");
            if (tile->second.y + look.bottomMargin + look.topMargin < 0)
                check.Report(stagesFile, Key("stages", i) + ".stageFieldData.bottomMargin",
                             "the bottom and top margins make the walls cross");
        }
        // Pairs each field's name in the report with the field itself, so one loop covers all
        // eight sides and corners.
        const std::pair<const char*, const std::string*> pieces[] = {{"top", &look.top},
                                                                     {"bottom", &look.bottom},
                                                                     {"left", &look.left},
                                                                     {"right", &look.right},
                                                                     {"topRight", &look.topRight},
                                                                     {"topLeft", &look.topLeft},
                                                                     {"bottomRight", &look.bottomRight},
                                                                     {"bottomLeft", &look.bottomLeft}};
        // An empty name is allowed and means that the stage names no piece for that side or
        // corner.
        for (const auto& [key, name] : pieces)
            if (!name->empty() && !borderNames.contains(*name))
                check.Report(stagesFile, Key("stages", i) + ".stageFieldData." + key,
                             "no border piece template is named \"" + *name + "\"");
        for (size_t k = 0; k < look.propChances.size(); ++k)
            if (!propNames.contains(look.propChances[k].prop))
                check.Report(stagesFile,
                             Key("stages", i) + "." + Key("stageFieldData.propChances", k, "prop"),
                             "no prop template is named \"" + look.propChances[k].prop + "\"");
    }

    // Tables that would divide by zero or level up for ever, and drop kinds that lead nowhere.
    const std::string experienceFile(Core::ExperienceData::FILE);
    // Loads and validates inside one capture, so the messages of both steps are counted. The table
    // is local because nothing later needs it.
    check.Logged(experienceFile, [&](const std::filesystem::path& path) {
        Core::ExperienceData table;
        Engine::Json::LoadFile(path, table);
        table.Validate(experienceFile);
    });
    const std::string dropsFile(Core::Drop::DropDatabase::FILE);
    // Declared outside the capture because its templates are walked twice below: here for their
    // sounds, and after the sprite sheet is loaded for their sprites.
    Core::Drop::DropDatabase drops;
    check.Logged(dropsFile, [&](const std::filesystem::path& path) {
        Engine::Json::LoadFile(path, drops);
        drops.Validate(dropsFile);
    });
    for (size_t i = 0; i < drops.templates.size(); ++i) {
        // A drop may leave its sound empty; the sprite check further down makes no such exception.
        const std::string& sound = drops.templates[i].pickUpSoundName;
        if (!sound.empty() && !soundNames.contains(sound))
            check.Report(dropsFile, Key("templates", i, "pickUpSoundName"),
                         "no sound is named \"" + sound + "\"");
    }

    // The sprite sheet first, so the animators and particle systems find the sprites they name.
    check.Logged("sprites/sprites.json",
                 [](const std::filesystem::path& path) { Engine::SpriteLibrary::LoadSheet(path.string()); });
    for (size_t i = 0; i < drops.templates.size(); ++i)
        if (!Engine::SpriteLibrary::Find(drops.templates[i].sprite))
            check.Report(dropsFile, Key("templates", i, "sprite"),
                         "no sprite is named \"" + drops.templates[i].sprite + "\"");
    // What is loaded is thrown away; only the messages logged on the way count. The sprite sheet
    // must already be in place, or sprites that exist would be reported as unknown.
    for (const std::string& file : check.Records("animators"))
        check.Logged(
            file, [](const std::filesystem::path& path) { Engine::AnimatorController::Load(path.string()); });
    for (const std::string& file : check.Records("particles"))
        check.Logged(file, [](const std::filesystem::path& path) {
            // A scratch object that takes the loaded values; only the logged messages are of
            // interest.
            Engine::ParticleSettings settings;
            Engine::ParticleSettings::Load(path.string(), settings);
        });

    // Ability records the game would leave out, and the templates and icons they name.
    const char* abilitiesFile = Core::Abilities::AbilitiesDatabase::DATA_PATH;
    // Loaded here but not yet filtered. The entries must keep their places in the file until the
    // walk below has reported them by index.
    Core::Abilities::AbilitiesDatabase abilities;
    check.Logged(abilitiesFile,
                 [&](const std::filesystem::path& path) { Engine::Json::LoadFile(path, abilities); });
    const std::string weaponsFile(Core::Abilities::WeaponTemplates::FILE);
    auto weapons = check.Read<Core::Abilities::WeaponTemplates>(weaponsFile.c_str());
    // Collects the name of every template an ability may use. The weapon names start it, and the
    // passive, thrown, exploding, bouncing, strike and orbit names are added below. A new family
    // of templates must be added before the abilities are walked, or its abilities will be
    // reported as naming no template.
    std::set<std::string> abilityTemplates = {weapons.wand.name, weapons.scepter.name, weapons.sword.name,
                                              weapons.blade.name};
    for (const std::string& name : Core::Abilities::PassiveTemplates::Names())
        abilityTemplates.insert(name);
    const std::string thrownFile(Core::Abilities::ThrownTemplates::FILE);
    auto thrown = check.Read<Core::Abilities::ThrownTemplates>(thrownFile.c_str());
    for (const std::string& name : thrown.AbilityNames())
        abilityTemplates.insert(name);
    const std::pair<const char*, const std::string*> thrownSprites[] = {
        {"boomerangProjectile.sprite", &thrown.boomerangProjectile.sprite},
        {"recoilerProjectile.sprite", &thrown.recoilerProjectile.sprite},
        {"flyingDaggerProjectile.sprite", &thrown.flyingDaggerProjectile.sprite},
        {"twinDaggerProjectile.sprite", &thrown.twinDaggerProjectile.sprite},
    };
    // An empty sprite name is let through here; only a name that leads nowhere is reported.
    for (const auto& [key, sprite] : thrownSprites)
        if (!sprite->empty() && !Engine::SpriteLibrary::Find(*sprite))
            check.Report(thrownFile, key, "no sprite is named \"" + *sprite + "\"");
    // The path is not used: this hands the record read above to its registration, so that whatever
    // that logs is counted against the file.
    check.Logged(thrownFile, [&](const std::filesystem::path&) {
        Core::Abilities::ThrownTemplates::Register(thrown, thrownFile);
    });
    const std::string explodingFile(Core::Abilities::ExplodingTemplates::FILE);
    auto exploding = check.Read<Core::Abilities::ExplodingTemplates>(explodingFile.c_str());
    for (const std::string& name : exploding.AbilityNames())
        abilityTemplates.insert(name);
    const std::pair<const char*, const std::string*> explodingSprites[] = {
        {"fireballProjectile.sprite", &exploding.fireballProjectile.sprite},
        {"meteorProjectile.sprite", &exploding.meteorProjectile.sprite},
    };
    for (const auto& [key, sprite] : explodingSprites)
        if (!sprite->empty() && !Engine::SpriteLibrary::Find(*sprite))
            check.Report(explodingFile, key, "no sprite is named \"" + *sprite + "\"");
    check.Logged(explodingFile, [&](const std::filesystem::path&) {
        Core::Abilities::ExplodingTemplates::Register(exploding, explodingFile);
    });
    const std::string bouncingFile(Core::Abilities::BouncingTemplates::FILE);
    auto bouncing = check.Read<Core::Abilities::BouncingTemplates>(bouncingFile.c_str());
    for (const std::string& name : bouncing.AbilityNames())
        abilityTemplates.insert(name);
    for (const auto& [key, sprite] : bouncing.Sprites())
        if (!sprite.empty() && !Engine::SpriteLibrary::Find(sprite))
            check.Report(bouncingFile, key, "no sprite is named \"" + sprite + "\"");
    // The strike, mine, orbit and ray templates: their sprites, particle files and ability names.
    const auto checkTemplates = [&]<class T>(const std::string& file) {
        // One body serves any template type that offers AbilityNames, Sprites, Particles and
        // Register. Its ability names go into the shared set, so both calls below must come before
        // the abilities are walked.
        auto record = check.Read<T>(file.c_str());
        for (const std::string& name : record.AbilityNames())
            abilityTemplates.insert(name);
        for (const auto& [key, sprite] : record.Sprites())
            if (!sprite.empty() && !Engine::SpriteLibrary::Find(sprite))
                check.Report(file, key, "no sprite is named \"" + sprite + "\"");
        for (const auto& [key, particle] : record.Particles())
            if (!particle.empty() && !std::filesystem::exists(Engine::DataRecords::Folder() / particle))
                check.Report(file, key, "no particle file is named \"" + particle + "\"");
        check.Logged(file, [&](const std::filesystem::path&) { T::Register(record, file); });
    };
    // The type appears in no parameter and cannot be deduced, so the call operator is named in
    // order to pass it explicitly.
    checkTemplates.operator()<Core::Abilities::StrikeTemplates>(
        std::string(Core::Abilities::StrikeTemplates::FILE));
    checkTemplates.operator()<Core::Abilities::OrbitTemplates>(
        std::string(Core::Abilities::OrbitTemplates::FILE));
    for (size_t i = 0; i < abilities.abilities.size(); ++i) {
        // An entry without data has no template or icon to look up, and the pointer is
        // dereferenced just below.
        if (!abilities.abilities[i].data)
            continue;
        const Core::Abilities::AbilityData& ability = *abilities.abilities[i].data;
        if (!abilityTemplates.contains(ability.abilityTemplate))
            check.Report(abilitiesFile, Key("abilities", i, "abilityTemplate"),
                         "no ability template is named \"" + ability.abilityTemplate + "\"");
        // Unlike the projectile sprites, an empty icon name gets no exception here.
        if (!Engine::SpriteLibrary::Find(ability.icon))
            check.Report(abilitiesFile, Key("abilities", i, "icon"),
                         "no sprite is named \"" + ability.icon + "\"");
    }
    // Refused after the walk above, which names records by their place in the file.
    check.Logged(abilitiesFile,
                 [&](const std::filesystem::path&) { abilities.RefuseUnplayable(abilitiesFile); });
    // Each enemy kind's art must exist once the sprite sheet is loaded, and the catalogue's own
    // check refuses entries that could not make a working enemy.
    const std::string enemiesFile(Core::Enemy::EnemiesDatabase::FILE);
    auto enemies = check.Read<Core::Enemy::EnemiesDatabase>(enemiesFile.c_str());
    for (size_t i = 0; i < enemies.enemies.size(); ++i) {
        const Core::Enemy::EnemyBuildData& build = enemies.enemies[i].build;
        // An entry without a sprite is reported by the catalogue's own check below.
        if (!build.sprite.empty() && !Engine::Sprite::Find(build.sprite))
            check.Report(enemiesFile, Key("enemies", i, "build.sprite"),
                         "no sprite is named \"" + build.sprite + "\"");
        // An enemy may have no animator. For a named one, only the presence of the file is checked
        // here; the files of the animators folder were loaded above.
        if (!build.animator.empty() && !std::filesystem::exists(dataFolder / build.animator))
            check.Report(enemiesFile, Key("enemies", i, "build.animator"),
                         "the file \"" + build.animator + "\" is missing");
    }
    // Comes after the walk by index and before the wave check, which looks its enemy kinds up in
    // this same catalogue.
    check.Logged(enemiesFile, [&](const std::filesystem::path&) { enemies.Validate(enemiesFile); });
    // The stages' wave clips must be playable and bring kinds the catalogue has.
    for (const Core::StageData& stage : stages.stages) {
        if (stage.timeline.empty())
            continue;
        // Read again because the first walk kept no timelines, and the enemy catalogue was not
        // loaded yet at that point.
        auto timeline = check.Read<Engine::TimelineAsset>(stage.timeline.c_str());
        check.Logged(stage.timeline, [&](const std::filesystem::path&) {
            Core::Enemy::RefuseUnplayableClips(timeline, stage.timeline);
        });
        // Tracks of other kinds make the cast give null and are passed over. For a wave track the
        // kind must be in the catalogue; the report names, for example,
        // "tracks[0].record.enemyType".
        for (size_t t = 0; t < timeline.tracks.size(); ++t)
            if (auto* waves = dynamic_cast<const Core::Enemy::WaveTrack*>(timeline.tracks[t].record.get());
                waves && !enemies.GetEnemyData(waves->enemyType))
                check.Report(stage.timeline, Key("tracks", t, "record.enemyType"),
                             "no enemy of kind " + std::to_string(static_cast<int>(waves->enemyType)) +
                                 " is in the catalogue");
    }
    // The bosses: their objects and fences must be usable, and every boss of the catalogue must
    // name a fence that exists.
    const std::string bossesFile(Core::Enemy::BossTemplates::FILE);
    auto bosses = check.Read<Core::Enemy::BossTemplates>(bossesFile.c_str());
    check.Logged(bossesFile, [&](const std::filesystem::path&) {
        Core::Enemy::BossTemplates::Register(bosses, bossesFile);
    });
    const std::string fencesFile(Core::BossFenceTemplates::FILE);
    auto fences = check.Read<Core::BossFenceTemplates>(fencesFile.c_str());
    check.Logged(fencesFile, [&](const std::filesystem::path&) {
        Core::BossFenceTemplates::Register(fences, fencesFile);
    });
    // Filled from the fences first, so that the bossfights below can be checked against it. The
    // link sprite has no exception for an empty name.
    std::set<std::string> fenceNames;
    for (const auto& fence : fences.fences) {
        fenceNames.insert(fence.name);
        if (!Engine::Sprite::Find(fence.linkSprite))
            check.Report(fencesFile, fence.name + ".linkSprite",
                         "no sprite is named \"" + fence.linkSprite + "\"");
    }
    const std::string bossfightsFile(Core::Enemy::BossfightDatabase::FILE);
    auto bossfights = check.Read<Core::Enemy::BossfightDatabase>(bossfightsFile.c_str());
    for (size_t i = 0; i < bossfights.bossfights.size(); ++i)
        if (!fenceNames.contains(bossfights.bossfights[i].fenceTemplate))
            check.Report(bossfightsFile, Key("bossfights", i, "fenceTemplate"),
                         "no fence is named \"" + bossfights.bossfights[i].fenceTemplate + "\"");

    // Nothing refers to these records by name here, so reading them is the whole check, apart from
    // the text duration, which must be above 0.
    check.Read<Core::Enemy::EnemyProjectilesDatabase>("enemy_projectiles.json");
    check.Read<Core::PlayerSetupData>(std::string(Core::PlayerSetupData::FILE).c_str());
    const std::string numbersFile(Core::UI::WorldSpaceTextSettings::FILE);
    if (!(check.Read<Core::UI::WorldSpaceTextSettings>(numbersFile.c_str()).duration > 0))
        check.Report(numbersFile, "duration", "must be above 0");

    // The exit code lets a script or build step stop on broken data: 1 after any report, 0
    // otherwise.
    if (check.problems > 0) {
        std::printf("%d broken record%s\n", check.problems, check.problems == 1 ? "" : "s");
        return 1;
    }
    std::printf("every data record reads cleanly\n");
    return 0;
}
