#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Quellhorn::Meta::Platform {

// A leaderboard and achievement service. Every callback may be empty and is then skipped; the
// game acts on none of the results.
class IPlayGamesService {
public:
    virtual ~IPlayGamesService() = default;
    virtual bool IsAuthenticated() const = 0;
    virtual bool IsReady() const = 0;
    virtual void Initialize(std::function<void(bool)> onComplete) = 0;
    virtual void SignIn(std::function<void(bool)> onComplete) = 0;
    virtual void SubmitScore(const std::string& leaderboardId, int64_t score,
                             std::function<void(bool)> onComplete) = 0;
    virtual void UnlockAchievement(const std::string& achievementId,
                                   std::function<void(bool)> onComplete) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    virtual void ShowAchievements() = 0;
};

} // namespace Quellhorn::Meta::Platform
