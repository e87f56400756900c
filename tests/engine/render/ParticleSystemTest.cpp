/*
 * Runs particle systems frame by frame and counts the particles alive after each step. Rates,
 * lifetimes and bursts are fixed so that every count can be worked out from the time passed. One
 * test also looks at the drawn quad, and the last loads settings from files, a good one and
 * several broken ones.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <fstream>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

class ParticleSystemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
    }
    ParticleSystem& Make(const ParticleSettings& settings) {
        auto& system = GameObject::Create("particles").AddComponent<ParticleSystem>();
        system.SetSettings(settings);
        return system;
    }
    static ParticleSettings Steady(bool realTime) {
        ParticleSettings s;
        s.rateOverTime = 10;
        // Five seconds outlast every test that uses these settings, so no particle dies and the
        // count is ten times the seconds run.
        s.startLifetimeMin = s.startLifetimeMax = 5;
        s.useUnscaledTime = realTime;
        return s;
    }
};

TEST_F(ParticleSystemTest, RealTimeSystemsRunWhileTimeIsStopped) {
    ParticleSystem& realTime = Make(Steady(true));
    ParticleSystem& gameTime = Make(Steady(false));
    Time::SetTimeScale(0);
    Steps(10, 0.1);
    // One second at ten per second. The system on game time saw no time pass and is still empty.
    EXPECT_EQ(realTime.particleCount(), 10);
    EXPECT_EQ(gameTime.particleCount(), 0);
    Time::SetTimeScale(1);
    Steps(5, 0.1);
    // Half a second more adds five to both, and the game time system does not catch up on what it
    // missed.
    EXPECT_EQ(realTime.particleCount(), 15);
    EXPECT_EQ(gameTime.particleCount(), 5);
}

TEST_F(ParticleSystemTest, BurstsComeOncePerCycle) {
    ParticleSettings settings;
    settings.rateOverTime = 0;
    // Ten seconds outlast the test, so the counts only grow, and only by bursts.
    settings.startLifetimeMin = settings.startLifetimeMax = 10;
    // Listed with the later one first, so the order in the list must not matter.
    settings.bursts = {{0.5f, 3}, {0, 5}};
    ParticleSystem& system = Make(settings);
    // The burst of 5 shows after the first and fifth step, the burst of 3 after the second and
    // sixth. Four steps of 0.25 s are one cycle.
    int expected[] = {5, 8, 8, 8, 13, 16};
    for (int count : expected) {
        Step(0.25);
        EXPECT_EQ(system.particleCount(), count) << "at " << Time::time();
    }
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishClearRemovesThemPlayStartsOver) {
    ParticleSettings settings;
    settings.loop = false;
    settings.rateOverTime = 0;
    settings.startLifetimeMin = settings.startLifetimeMax = 0.5f;
    settings.bursts = {{0, 4}};
    // Smaller than the burst of 4, so one particle of it is never made.
    settings.maxParticles = 3;
    ParticleSystem& system = Make(settings);
    Step(0.1);
    EXPECT_EQ(system.particleCount(), 3) << "capped at maxParticles";
    system.Stop();
    EXPECT_FALSE(system.isEmitting());
    // Stopping ends only the emission; the system counts as playing until its last particle is
    // gone.
    EXPECT_TRUE(system.isPlaying());
    Steps(5, 0.1);
    EXPECT_EQ(system.particleCount(), 0) << "lifetime over";
    EXPECT_FALSE(system.isPlaying());
    // Starts the cycle again from 0, so the burst at time 0 comes once more.
    system.Play();
    Step(0.1);
    EXPECT_EQ(system.particleCount(), 3);
    system.Clear();
    EXPECT_EQ(system.particleCount(), 0);
    // 1.2 s take the system past the end of its cycle. No burst follows the Clear, as the one at
    // time 0 has already been given.
    Steps(12, 0.1);
    EXPECT_FALSE(system.isEmitting()) << "a cycle that does not loop ends";
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, SizeAndColourChangeOverLife) {
    // Without a camera nothing could be visible or drawn.
    GameObject::Create("camera").AddComponent<Camera>();
    ParticleSettings settings;
    settings.rateOverTime = 0;
    settings.startSpeedMin = settings.startSpeedMax = 0;
    settings.startLifetimeMin = settings.startLifetimeMax = 1;
    settings.startSizeMin = settings.startSizeMax = 1;
    settings.sizeOverLifeEnd = 0;
    settings.colorOverLifeEnd = {1, 1, 1, 0};
    settings.bursts = {{0, 1}};
    settings.loop = false;
    ParticleSystem& system = Make(settings);
    Step(0.1); // emits the burst at age 0
    system.Simulate(0.5f);
    ASSERT_TRUE(system.IsVisible());
    const DrawFrame& frame = engine->System<RenderSystem>().BuildFrame();
    ASSERT_EQ(frame.vertices.size(), 4u);
    // A particle of size 1 that shrinks to 0 is 0.5 units wide at half its life, or 48 pixels at
    // 96 per unit. The alpha falls the same way, to about 128.
    EXPECT_NEAR(frame.vertices[1].x - frame.vertices[0].x, 0.5f * 96, 0.5f); // half size at half life
    EXPECT_NEAR(frame.vertices[0].a, 128, 1);
    // The bounds keep the starting size of 1 although the particle is now half as wide.
    EXPECT_NEAR(system.bounds().width, 1, 1e-5f) << "bounds hold the largest size over life";
}

TEST_F(ParticleSystemTest, SampleRecordLoadsAndBrokenOnesNameFileAndKey) {
    ParticleSettings sparks;
    ASSERT_TRUE(ParticleSettings::Load(std::string(QH_DATA_DIR) + "/particles/hit_sparks.json", sparks));
    EXPECT_EQ(sparks.bursts.size(), 1u);
    EXPECT_FALSE(sparks.playOnAwake);

    TempFolder folder;
    struct Case {
        const char* text;
        const char* key;
    } cases[] = {
        {R"({"maxParticles": 0})", "'maxParticles'"},
        {R"({"duration": -1})", "'duration'"},
        {R"({"rateOverTime": "many"})", "rateOverTime"},
        {R"({"bursts": [{"time": 0, "count": "x"}]})", "bursts[0].count"},
        {R"({"sprite": "no such sprite"})", "'sprite'"},
    };
    for (const Case& c : cases) {
        std::string path = (folder.Path() / "broken.json").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it. Each case overwrites the last.
        std::ofstream(path) << c.text;
        LogCapture log;
        ParticleSettings settings;
        EXPECT_FALSE(ParticleSettings::Load(path, settings)) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, path)) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.key)) << c.text;
        // Even after a failed load the settings keep room for at least one particle, also where
        // the file asked for 0.
        EXPECT_GE(settings.maxParticles, 1);
    }
}

} // namespace
} // namespace Quellhorn::Testing
