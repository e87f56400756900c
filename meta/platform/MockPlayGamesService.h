#pragma once

#include "meta/platform/IPlayGamesService.h"

#include <utility>
#include <vector>

namespace Quellhorn::Meta::Platform {

// The leaderboard service the game binds: it talks to nothing. Sign-in, scores and achievements
// report failure; the scores it was given stay in memory (the latest `MaxRecorded`) so that tests
// can read what would have been posted.
class MockPlayGamesService : public IPlayGamesService {
public:
    static constexpr size_t MaxRecorded = 256;

    // What `SubmitScore` received, oldest first.
    std::vector<std::pair<std::string, int64_t>> submittedScores;

    bool IsAuthenticated() const override { return authenticated; }
    bool IsReady() const override { return ready; }
    void Initialize(std::function<void(bool)> onComplete) override {
        ready = true;
        if (onComplete)
            onComplete(true);
    }
    void SignIn(std::function<void(bool)> onComplete) override {
        authenticated = false;
        if (onComplete)
            onComplete(false);
    }
    void SubmitScore(const std::string& leaderboardId, int64_t score,
                     std::function<void(bool)> onComplete) override {
        if (submittedScores.size() >= MaxRecorded)
            submittedScores.erase(submittedScores.begin());
        submittedScores.emplace_back(leaderboardId, score);
        if (onComplete)
            onComplete(false);
    }
    void UnlockAchievement(const std::string&, std::function<void(bool)> onComplete) override {
        if (onComplete)
            onComplete(false);
    }
    void ShowLeaderboard(const std::string&) override {}
    void ShowAchievements() override {}

private:
    bool authenticated = false;
    bool ready = false;
};

// The stand-in for the other mobile platform's service; never bound. It reports success for
// scores and achievements and failure for start-up and sign-in.
class IOSGameCenterStub : public IPlayGamesService {
public:
    bool IsAuthenticated() const override { return false; }
    bool IsReady() const override { return true; }
    void Initialize(std::function<void(bool)> onComplete) override {
        if (onComplete)
            onComplete(false);
    }
    void SignIn(std::function<void(bool)> onComplete) override {
        if (onComplete)
            onComplete(false);
    }
    void SubmitScore(const std::string&, int64_t, std::function<void(bool)> onComplete) override {
        if (onComplete)
            onComplete(true);
    }
    void UnlockAchievement(const std::string&, std::function<void(bool)> onComplete) override {
        if (onComplete)
            onComplete(true);
    }
    void ShowLeaderboard(const std::string&) override {}
    void ShowAchievements() override {}
};

} // namespace Quellhorn::Meta::Platform
