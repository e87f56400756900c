/*
 * Runs the synthesiser as a separate program and judges it by its exit status, its error output
 * and the WAV file it writes. The game's recipes are rendered afresh and compared byte for byte
 * with the copies from the build, which are then loaded to check length and loudness. Broken
 * recipes must fail with a message and leave no file. Each test keeps its files in a temporary
 * folder of its own.
 */
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace Quellhorn::Engine;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes unchanged. A file that cannot be opened comes back as an empty
// string, so success has to be checked by other means.
std::string Slurp(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs the synthesiser; its exit status, and what it wrote to standard error in `errors`.
int Synthesise(const fs::path& recipe, const fs::path& output, std::string* errors = nullptr) {
    fs::path log = output.string() + ".log";
    // Each path is quoted so that spaces in it survive the shell, and the error output goes to a
    // file beside the WAV.
    std::string command = std::string("\"") + QH_SYNTH + "\" \"" + recipe.string() + "\" \"" +
                          output.string() + "\" 2> \"" + log.string() + "\"";
    // The result is in the form the system call gives, so callers compare it with zero and do not
    // read an exit code from it.
    int status = std::system(command.c_str());
    if (errors)
        *errors = Slurp(log);
    return status;
}

class SynthTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests of one run do not find each other's
        // files.
        folder = fs::temp_directory_path() /
                 ("quellhorn_synth_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

} // namespace

TEST_F(SynthTest, TheGamesSoundsAreRenderedTheSameEveryTime) {
    struct Case {
        const char* sound;
        double seconds;
    };
    for (const Case& c :
         std::vector<Case>{{"hit", 0.14}, {"level_up", 0.875}, {"button_click", 0.03}, {"menu_music", 9.6}}) {
        fs::path recipe = fs::path(QH_DATA_DIR) / "audio" / (std::string(c.sound) + ".sfx");
        fs::path built = fs::path(QH_SOUND_DIR) / (std::string(c.sound) + ".wav");
        fs::path again = folder / (std::string(c.sound) + ".wav");
        // Asserted first, because comparing the files means nothing if the program did not run.
        ASSERT_EQ(Synthesise(recipe, again), 0) << c.sound;
        EXPECT_EQ(Slurp(again), Slurp(built)) << c.sound << " differs from the build's copy";

        auto clip = AudioClip::FromWavFile(built.string());
        ASSERT_NE(clip, nullptr) << c.sound;
        EXPECT_NEAR(clip->length(), c.seconds, 1e-3) << c.sound;
        // The loudest sample on either side, by size without sign. Above 0.1 the sound is audible,
        // and below 0.99 it stays clear of the limit at 1.
        float peak = 0;
        for (float sample : clip->samples())
            peak = std::max(peak, std::abs(sample));
        EXPECT_GT(peak, 0.1f) << c.sound << " is nearly silent";
        EXPECT_LT(peak, 0.99f) << c.sound << " clips";
    }
}

TEST_F(SynthTest, BrokenRecipesFailWithTheirLineAndLeaveNoFile) {
    struct Case {
        const char* recipe;
        const char* message;
    };
    // The number between the colons is the recipe's line, counted from 1: the bad "tone" comes
    // second after "rate", hence ":2:". A recipe without voices has no single line to blame, so
    // that message is matched without one.
    const std::vector<Case> cases = {
        {"rate 48000\n", "no voices"},
        {"rate 48000\ntone wave=organ\n", ":2: unknown wave"},
        {"tone length=-1\n", ":1: -1 is outside"},
        {"tone pitch=loud\n", ":1: \"loud\" is not a number"},
        {"tempo 120\nnotes beat=1 C5 D5\n", ":2: notes needs ':'"},
        {"notes : C5 H5\n", ":1: \"H5\" is not a note"},
        {"volume 3\n", ":1: unknown command"},
        {"loop maybe\ntone\n", ":1: loop is true or false"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        fs::path recipe = folder / ("broken" + std::to_string(i) + ".sfx");
        fs::path output = folder / ("broken" + std::to_string(i) + ".wav");
        // The unnamed stream is closed at the end of the statement, so the recipe is fully on disk
        // before the program reads it.
        std::ofstream(recipe) << cases[i].recipe;
        std::string errors;
        EXPECT_NE(Synthesise(recipe, output, &errors), 0) << cases[i].recipe;
        EXPECT_NE(errors.find(cases[i].message), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(output)) << cases[i].recipe;
    }
    std::string errors;
    EXPECT_NE(Synthesise(folder / "missing.sfx", folder / "missing.wav", &errors), 0);
    EXPECT_NE(errors.find("cannot be opened"), std::string::npos) << errors;
}
