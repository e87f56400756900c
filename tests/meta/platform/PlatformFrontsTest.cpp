/*
 * Checks the static fronts between the game and its platform services: the main-thread callback
 * queue, the consent step, the leaderboards and the analytics events. Mocks and a scripted consent
 * service sit behind them and record what arrives, so a test acts through a front and then reads
 * the mock. The consent controller keeps its service between tests, so a scripted one has to be
 * taken out again. The startup test joins two fronts: the leaderboards become ready only once the
 * consent service has answered.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "meta/platform/AnalyticsEvents.h"
#include "meta/platform/ConsentController.h"
#include "meta/platform/GPGSIds.h"
#include "meta/platform/MainThreadDispatcher.h"
#include "meta/platform/MockAnalyticsService.h"
#include "meta/platform/MockPlayGamesService.h"
#include "meta/platform/PlatformBootstrapper.h"
#include "meta/platform/PlatformServices.h"
#include "meta/session/GameSessionManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedConsentService.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace Quellhorn;
using Meta::Platform::AnalyticsEvents;
using Meta::Platform::AnalyticsParameters;
using Meta::Platform::ConsentController;
using Meta::Platform::MainThreadDispatcher;
using Meta::Platform::MockAnalyticsService;
using Meta::Platform::MockPlayGamesService;
using Meta::Platform::PlatformServices;

namespace {

class PlatformFrontsTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        // Each test gets a fixture object of its own and with it a new sink, so the event list
        // starts empty and can be compared from index 0.
        AnalyticsEvents::Bind(sink);
    }
    void TearDown() override {
        // The service is static state: a scripted one left in place would answer the consent step
        // of a later test.
        ConsentController::SetService(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<MockAnalyticsService> sink = std::make_shared<MockAnalyticsService>();
    Engine::LogCapture log;
};

// One queue goes through three stages: a worker adds to it, the main thread adds to it and thereby
// creates the dispatcher object, then one frame drains it in the order of queueing.
TEST_F(PlatformFrontsTest, AWorkerOnlyQueuesAndTheMainThreadRunsEveryCallbackInOrder) {
    ASSERT_EQ(MainThreadDispatcher::Instance(), nullptr) << "a bare engine makes no dispatcher up front";
    Testing::Journal journal;
    std::thread worker([&journal] { MainThreadDispatcher::Run([&journal] { journal.Add("from worker"); }); });
    // Joining here puts the worker's callback ahead of those queued below, which the expected
    // journal order relies on.
    worker.join();
    // The worker must not have made a scene object on its own thread.
    EXPECT_EQ(MainThreadDispatcher::Instance(), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<MainThreadDispatcher>(true), nullptr);
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 1u);

    // An exception may stop neither the drain nor the frame: it goes to the log and the callbacks
    // behind it still run.
    MainThreadDispatcher::Run([] { throw std::runtime_error("broken callback"); });
    MainThreadDispatcher::Run([&journal] {
        journal.Add("after the throw");
        MainThreadDispatcher::Run([&journal] { journal.Add("queued while draining"); });
    });
    // Null is accepted without a crash, and the nested callback, which joins the queue later than
    // this, still has to run.
    MainThreadDispatcher::Run(nullptr);
    ASSERT_NE(MainThreadDispatcher::Instance(), nullptr) << "the main thread makes it";
    EXPECT_EQ(MainThreadDispatcher::Instance()->gameObject().name(), "QH Main Thread Dispatcher");
    EXPECT_TRUE(journal.lines.empty()) << "nothing runs before the next frame";

    // One step must be enough even for the callback added during the drain, which is why the
    // pending count is 0 straight after it.
    Step();
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"from worker", "after the throw", "queued while draining"}));
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "broken callback"));
}

// Each row scripts the service's answers and expects exactly one callback, with no message on
// success and the error text otherwise. An error at the update ends the step before a form is
// shown; a form error arrives after the form was counted.
TEST_F(PlatformFrontsTest, TheConsentStepReportsWhatTheServiceAnswersAndAlwaysReachesItsEnd) {
    struct Case {
        const char* name;
        std::optional<std::string> updateError;
        bool formRequired;
        std::optional<std::string> formError;
        std::optional<std::string> reported;
        int formsShown;
    };
    const Case cases[] = {
        {"no form needed", std::nullopt, false, std::nullopt, std::nullopt, 0},
        {"error at update", std::string("offline"), false, std::nullopt, std::string("offline"), 0},
        {"form required and shown", std::nullopt, true, std::nullopt, std::nullopt, 1},
        {"form error", std::nullopt, true, std::string("form failed"), std::string("form failed"), 1},
    };
    for (const Case& c : cases) {
        auto service = std::make_shared<Testing::ScriptedConsentService>();
        service->updateError = c.updateError;
        service->formRequired = c.formRequired;
        service->formError = c.formError;
        ConsentController::SetService(service);
        int calls = 0;
        // Starts as a text no case reports, so an empty result can only come from the callback
        // itself.
        std::optional<std::string> reported = std::string("unset");
        ConsentController::GatherConsent([&](std::optional<std::string> message) {
            ++calls;
            reported = message;
        });
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(reported, c.reported) << c.name;
        // Read before the second gathering below, which runs on the same service and may show its
        // form again.
        EXPECT_EQ(service->formsShown, c.formsShown) << c.name;
        EXPECT_FALSE(service->lastParameters.tagForUnderAgeOfConsent) << c.name;
        // A caller without a callback is fine too.
        ConsentController::GatherConsent(nullptr);
    }
    // The desktop's own service needs no form and answers at once.
    ConsentController::SetService(nullptr);
    bool done = false;
    // Becomes true only if the callback has run by the time the call returns and carried no
    // message.
    ConsentController::GatherConsent([&](std::optional<std::string> message) { done = !message; });
    EXPECT_TRUE(done);
}

// Uses no fixture because each case needs its own engine: the leaderboards must be unready again
// at the start of the second and third case, after the one before made them ready.
TEST(PlatformStartupTest, TheLeaderboardsAreReadyRightAfterTheConsentStepWhateverItsAnswer) {
    struct Case {
        const char* name;
        std::optional<std::string> updateError;
        bool formRequired;
        std::optional<std::string> formError;
    };
    const Case cases[] = {
        {"no form needed", std::nullopt, false, std::nullopt},
        {"error at update", std::string("offline"), false, std::nullopt},
        {"form error", std::nullopt, true, std::string("form failed")},
    };
    for (const Case& c : cases) {
        Engine::Engine engine(Engine::MakeHeadlessBackend());
        ASSERT_TRUE(engine.Start());
        auto service = std::make_shared<Testing::ScriptedConsentService>();
        service->updateError = c.updateError;
        service->formRequired = c.formRequired;
        service->formError = c.formError;
        // Holds back the update's answer until FinishUpdate, which opens a window in which the
        // state before the answer can be checked.
        service->holdUpdate = true;
        // Must come before the bootstrapper is added, since adding that component already starts
        // the consent step; no frame is stepped here.
        ConsentController::SetService(service);
        Engine::GameObject::Create("Quellhorn Bootstrapper")
            .AddComponent<Meta::Platform::PlatformBootstrapper>();
        EXPECT_FALSE(PlatformServices::IsReady()) << c.name << ": the update has not answered";
        // The session manager does not wait for consent: it exists while the answer is still held
        // back.
        EXPECT_NE(Meta::Session::GameSessionManager::Instance(), nullptr) << c.name;
        service->FinishUpdate();
        EXPECT_TRUE(PlatformServices::IsReady()) << c.name;
        EXPECT_NE(dynamic_cast<MockPlayGamesService*>(PlatformServices::PlayGames()), nullptr) << c.name;
        ConsentController::SetService(nullptr);
    }
}

TEST_F(PlatformFrontsTest, TheLeaderboardFrontPostsNothingUntilItsServiceIsBound) {
    EXPECT_FALSE(PlatformServices::IsReady());
    EXPECT_EQ(PlatformServices::PlayGames(), nullptr);
    // Dropped, not kept for later: the list compared below has no entry of 5.
    PlatformServices::SubmitDailyScore(5);

    auto service = std::make_shared<MockPlayGamesService>();
    PlatformServices::Initialize(service);
    EXPECT_TRUE(PlatformServices::IsReady());
    PlatformServices::SubmitDailyScore(1200);
    PlatformServices::SubmitEndlessScore(3);
    // The largest 32-bit value has to arrive unchanged in the 64-bit score.
    PlatformServices::SubmitLifetimeKills(2147483647);
    using Score = std::pair<std::string, int64_t>;
    EXPECT_EQ(service->submittedScores,
              (std::vector<Score>{{Meta::Platform::GPGSIds::LeaderboardDailyChallenge, 1200},
                                  {Meta::Platform::GPGSIds::LeaderboardEndlessWaves, 3},
                                  {Meta::Platform::GPGSIds::LeaderboardLifetimeKills, 2147483647}}));
    // The do-nothing service reports failure, which nobody acts on.
    bool result = true;
    // The result starts as true, so reading false afterwards proves that the callback ran before
    // SignIn returned.
    service->SignIn([&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    EXPECT_FALSE(service->IsAuthenticated());

    PlatformServices::Initialize(nullptr);
    EXPECT_NE(PlatformServices::PlayGames(), nullptr) << "a missing service becomes a do-nothing one";
}

TEST_F(PlatformFrontsTest, TheAnalyticsEventsCarryTheirParametersInOrder) {
    // No session manager exists yet, so mode and difficulty are reported as "unknown" instead of
    // the call failing. Once one is created and configured below, the same calls report Endless
    // and Hard.
    AnalyticsEvents::LogRunStart();
    AnalyticsEvents::LogRunEnd(true);
    auto& session =
        Engine::GameObject::Create("Game Session Manager").AddComponent<Meta::Session::GameSessionManager>();
    session.ConfigureEndless(Meta::Session::DifficultyTier::Hard);
    AnalyticsEvents::LogRunStart();
    AnalyticsEvents::LogRunEnd(false);
    AnalyticsEvents::LogBossKilled(4);
    AnalyticsEvents::LogTalentUnlock("gold_1");

    using P = AnalyticsParameters;
    const std::vector<std::pair<std::string, P>> expected{
        {"run_start", P{{"mode", "unknown"}, {"difficulty", "unknown"}}},
        {"run_end", P{{"victory", 1}, {"mode", "unknown"}}},
        {"run_start", P{{"mode", "Endless"}, {"difficulty", "Hard"}}},
        {"run_end", P{{"victory", 0}, {"mode", "Endless"}}},
        {"boss_killed", P{{"talent_points", 4}}},
        {"talent_unlock", P{{"node_id", "gold_1"}}},
    };
    // Stops the test on a wrong count, because the loop below indexes the sink by the length of
    // the expected list.
    ASSERT_EQ(sink->events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sink->events[i].name, expected[i].first) << i;
        EXPECT_EQ(sink->events[i].parameters, expected[i].second) << i;
    }
}

} // namespace
