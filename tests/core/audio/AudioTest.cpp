/*
 * Checks the audio service on small databases of clips made in code, and then the database the
 * game ships with. Playing goes by the hash of a name: the service finds the entry, holds it back
 * while its interval lasts, draws volume and pitch from the entry's ranges, and takes a source
 * from a pool. The volume a source ends up with is the drawn one times the setting for sounds or
 * for music, so the tests compare products. Finished one-shots return to the pool on a later
 * frame, which is why a step comes before the sources are counted.
 */
#include "core/audio/AudioManager.h"
#include "core/save/NameHash.h"
#include "engine/DataRecords.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/audio/AudioListener.h"
#include "engine/Time.h"
#include "run/shell/GameController.h"
#include "tests/support/SavedServiceTest.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core::Audio;
using Core::Save::NameHash;
using Engine::AudioSource;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// A clip of `seconds` of a quiet tone.
std::shared_ptr<Engine::AudioClip> Tone(const std::string& name, float seconds) {
    // One channel at 8000 samples a second: 0.1 s gives 800 samples, 2 s gives 16000.
    std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.1f);
    return Engine::AudioClip::FromSamples(name, samples, 1, 8000);
}

// Volume and pitch are ranges from x to y. Equal ends, as in the defaults, fix the value, so a
// test can expect an exact number.
SoundContainer Entry(const std::string& name, float cooldown, Engine::Vector2 volume = {1, 1},
                     Engine::Vector2 pitch = {1, 1}, float seconds = 0.1f) {
    SoundContainer entry;
    entry.name = name;
    entry.cooldown = cooldown;
    entry.audioClip.volume = volume;
    entry.audioClip.pitch = pitch;
    entry.audioClip.clip = Tone(name, seconds);
    return entry;
}

// A save service and an audio service on a small database of code-made clips, past its start.
class AudioManagerTest : public Testing::SavedServiceTest {
protected:
    AudioManager& MakeManager(std::vector<SoundContainer> sounds) {
        // The database is filled in the setup callback, before the step that starts the service,
        // so the entries are there when it starts.
        AudioManager& made =
            AddService<AudioManager>("Audio", [&](AudioManager& m) { m.database.sounds = std::move(sounds); });
        Step();
        return made;
    }
    // The usual set: one sound without an interval, one with 0.5 s, one with real ranges to draw
    // from, and a 2 s tune at a fixed volume of 0.6.
    AudioManager& MakeManager() {
        return MakeManager({Entry("Blip", 0), Entry("Hit", 0.5f), Entry("Ranged", 0, {0.5f, 1}, {0.8f, 1.2f}),
                            Entry("Tune", 0, {0.6f, 0.6f}, {1, 1}, 2)});
    }
};

} // namespace

// With an interval of 0.5 s, a second play after 0.3 s is refused and one after 0.6 s goes
// through. The paused rows expect the same answers as the running ones, which they would not get
// if the interval were counted in scaled time.
TEST_F(AudioManagerTest, IntervalsCountRealTimeAlsoWhileTimeStands) {
    const struct {
        const char* name;
        float cooldown;
        float timeScale;
        double gap;
        bool secondPlays;
    } cases[] = {
        {"inside the interval", 0.5f, 1, 0.3, false},  {"past the interval", 0.5f, 1, 0.6, true},
        {"no interval, same frame", 0, 1, 0, true},    {"paused, inside", 0.5f, 0, 0.3, false},
        {"paused, past the interval", 0.5f, 0, 0.6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one sound name, so each gets a fresh service; otherwise the last play of
        // one case could hold back the first play of the next.
        Restart();
        AudioManager& audio = MakeManager({Entry("Sound", c.cooldown)});
        Engine::Time::SetTimeScale(c.timeScale);
        int32_t hash = NameHash("Sound");
        EXPECT_NE(audio.PlaySound(hash), nullptr);
        // A gap of 0 takes no step at all, so both plays fall in the same frame.
        if (c.gap > 0)
            Step(c.gap);
        EXPECT_EQ(audio.PlaySound(hash) != nullptr, c.secondPlays);
        // The time scale is global and would otherwise carry over into the next case.
        Engine::Time::SetTimeScale(1);
    }
}

TEST_F(AudioManagerTest, AMissingSoundWarnsWithItsSignedHashAndPlaysNothing) {
    AudioManager& audio = MakeManager();
    int32_t hash = NameHash("Missing Sound");
    // The name has to hash to a negative number, or the minus sign in the message would not be
    // tested.
    ASSERT_LT(hash, 0);
    // Begun after the service has started, so that only the warnings of the two plays below are
    // counted.
    LogCapture log;
    EXPECT_EQ(audio.PlaySound(hash), nullptr);
    EXPECT_EQ(audio.PlayMusic(hash), nullptr);
    const std::string expected = "There are no sound with hash -594797881 in the AudioDatabase";
    ASSERT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(log.Entries()[0].message, expected);
    EXPECT_EQ(log.Entries()[1].message, expected);
    EXPECT_TRUE(audio.AliveSources().empty());
}

// Each kind follows its own setting, and a change reaches sources that already exist, even a
// stopped one.
TEST_F(AudioManagerTest, VolumeSettingsReachPlayingAndStoppedSourcesOfTheirKind) {
    AudioManager& audio = MakeManager();
    audio.SetSoundVolume(0.8f);
    audio.SetMusicVolume(0.5f);

    // A fixed seed makes the draws from the ranges the same on each run.
    Engine::Random::InitState(7);
    AudioSource* ranged = audio.PlaySound(NameHash("Ranged"));
    ASSERT_NE(ranged, nullptr);
    // The newest source is last in the list. Its record keeps the drawn volume without the
    // setting, which the later checks need to work out the new product.
    const float drawn = audio.AliveSources().back().volume;
    EXPECT_GE(drawn, 0.5f);
    EXPECT_LE(drawn, 1.0f);
    EXPECT_FLOAT_EQ(ranged->volume(), drawn * 0.8f);
    EXPECT_GE(ranged->pitch(), 0.8f);
    EXPECT_LE(ranged->pitch(), 1.2f);

    AudioSource* raw = audio.PlaySound(Tone("Raw", 0.1f), 0.5f, 1.5f);
    ASSERT_NE(raw, nullptr);
    // The clip is played without an entry, at the given volume times the sound setting: 0.5 * 0.8
    // = 0.4.
    EXPECT_FLOAT_EQ(raw->volume(), 0.4f);
    EXPECT_FLOAT_EQ(raw->pitch(), 1.5f);

    AudioSource* playing = audio.PlayMusic(NameHash("Tune"));
    AudioSource* stopped = audio.PlayMusic(NameHash("Tune"));
    ASSERT_NE(playing, nullptr);
    ASSERT_NE(stopped, nullptr);
    EXPECT_TRUE(playing->loop());
    EXPECT_FLOAT_EQ(playing->volume(), 0.6f * 0.5f);
    // Stopped but kept by the service, so the later change of the music volume has to reach it
    // too.
    stopped->Stop();
    Step();

    audio.SetSoundVolume(0.25f);
    EXPECT_FLOAT_EQ(ranged->volume(), drawn * 0.25f);
    EXPECT_FLOAT_EQ(raw->volume(), 0.5f * 0.25f);
    // The music stays at 0.6 * 0.5 = 0.3, as only the sound setting has changed.
    EXPECT_FLOAT_EQ(playing->volume(), 0.3f);

    audio.SetMusicVolume(1);
    // Both tunes go to 0.6 * 1, worked out from the entry's volume again and not from the 0.3 they
    // had.
    EXPECT_FLOAT_EQ(playing->volume(), 0.6f);
    EXPECT_FLOAT_EQ(stopped->volume(), 0.6f);
    EXPECT_FLOAT_EQ(ranged->volume(), drawn * 0.25f);

    // The settings are the record's, saved as given.
    auto record = saves->GetSave<AudioSave>(AudioSave::SAVE_NAME);
    EXPECT_FLOAT_EQ(record->soundVolume, 0.25f);
    EXPECT_FLOAT_EQ(record->musicVolume, 1.0f);
}

TEST_F(AudioManagerTest, OneShotsGoBackToThePoolWhenTheyEndAndLoopsStay) {
    AudioManager& audio = MakeManager();
    // A live view of the pool, so the size checked below shows its growth without a second fetch.
    const auto& pool = audio.SourcePool()->Entities();
    ASSERT_EQ(pool.size(), 2u);
    AudioSource* first = audio.PlaySound(NameHash("Blip"));
    AudioSource* second = audio.PlaySound(NameHash("Blip"));
    AudioSource* third = audio.PlaySound(NameHash("Blip"));
    EXPECT_EQ(first, pool[0].Get());
    EXPECT_EQ(second, pool[1].Get());
    // The pool starts with two sources, both now busy, so the third blip made it grow by one.
    ASSERT_EQ(pool.size(), 3u);
    EXPECT_EQ(third, pool[2].Get());
    AudioSource* music = audio.PlayMusic(NameHash("Tune"));
    ASSERT_EQ(audio.AliveSources().size(), 4u);

    // The blips last 0.1 s; the music loops. Stopped music stays with the service.
    Steps(10, 0.02);
    music->Stop();
    Step();
    ASSERT_EQ(audio.AliveSources().size(), 1u);
    EXPECT_EQ(audio.AliveSources()[0].source.Get(), music);
    EXPECT_TRUE(music->gameObject().activeSelf());
    for (AudioSource* blip : {first, second, third})
        EXPECT_FALSE(blip->gameObject().activeSelf());
    // The pool gives out its first free source again instead of growing.
    EXPECT_EQ(audio.PlaySound(NameHash("Blip")), first);
}

TEST_F(AudioManagerTest, TheFirstOfTwoEntriesWithOneNameWins) {
    // Set up before the service, because the duplicate is reported while the service starts.
    LogCapture log;
    AudioManager& audio = MakeManager({Entry("Twice", 0, {0.2f, 0.2f}), Entry("Twice", 0, {0.9f, 0.9f})});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio clip with the name Twice has already been added. You should "
                                              "rename one of the entries with this name."));
    AudioSource* source = audio.PlaySound(NameHash("Twice"));
    ASSERT_NE(source, nullptr);
    // The two entries have fixed volumes of 0.2 and 0.9, so the volume alone tells which one was
    // played.
    EXPECT_FLOAT_EQ(source->volume(), 0.2f);
}

TEST_F(AudioManagerTest, TheServiceRegistersOnceAndCarriesTheListener) {
    AudioManager& audio = MakeManager();
    EXPECT_EQ(Core::GameController::AudioManager(), &audio);
    EXPECT_NE(audio.gameObject().GetComponent<Engine::AudioListener>(), nullptr);
    // Held by a Ref because the duplicate is gone after the step: the Ref then tests as false,
    // where a plain pointer would dangle.
    Engine::Ref<AudioManager> second = &AddService<AudioManager>("Audio 2");
    Step();
    EXPECT_EQ(AudioManager::Instance(), &audio);
    EXPECT_FALSE(second);
}

// Needs no service or scene, only the loaded data, so it is a plain test without the fixture.
TEST(AudioDatabaseTest, TheShippedDatabaseHasEverySoundTheGamePlaysWithAClip) {
    LogCapture log;
    AudioDatabase database = AudioDatabase::Load();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    std::set<std::string> names;
    for (SoundContainer& entry : database.sounds) {
        // The insert reports false for a name already in the set, which catches duplicates; the
        // same set serves the name check at the end.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " is listed twice";
        EXPECT_GE(entry.cooldown, 0) << entry.name;
        EXPECT_LE(entry.cooldown, 1) << entry.name;
        // A range must not run backwards, since x is the low end and y the high end of the draw.
        EXPECT_LE(entry.audioClip.volume.x, entry.audioClip.volume.y) << entry.name;
        EXPECT_LE(entry.audioClip.pitch.x, entry.audioClip.pitch.y) << entry.name;
        EXPECT_TRUE(entry.audioClip.LoadClip()) << entry.name;
    }
    // Names that must be present. Further entries in the database are allowed, and a missing one
    // is reported by its name.
    for (const char* name :
         {"Button Click",          "Hit",                    "Level Up",
          "Receiving Damage",      "Death",                  "Revive",
          "Stage Complete",        "Chest Window Popup",     "Chest In Progress",
          "Chest Ability Popup",   "Boomerang Throw",        "Eclipse Ray Launch",
          "Fireball Launch",       "Fireball Explosion",     "Flying Dagger Launch",
          "Guardian Eye",          "Ice Shard Launch",       "Lightning Amulet",
          "Mace Ball Launch",      "Magic Rune Setup",       "Magic Rune Explosion",
          "Meteor Launch",         "Meteor Impact",          "Recoiler Launch",
          "Rolling Stone Launch",  "Sacred Blade Attack",    "Septer Projectile Launch",
          "Shooting Stars Launch", "Silver Stakes Launch",   "Solar Magnifier Launch",
          "Spiky Trap Set Up",     "Spiky Trap Explosion",   "Steel Sword Attack",
          "Thunder Ring Strike",   "Time Gazer",             "Twin Daggers Launch",
          "Void Stars Launch",     "Wand Projectile Launch", "Main Menu Music"})
        EXPECT_TRUE(names.contains(name)) << name;
}
