/*
 * Keeps the list of live players and advances them in the order they joined. While OnAnimate walks
 * the list, Remove blanks an entry instead of erasing it, so the indexes stay put; the blanks are
 * dropped after the walk.
 */
#include "engine/timeline/TimelineSystem.h"

#include "engine/Time.h"
#include "engine/timeline/TimelinePlayer.h"

#include <algorithm>

namespace Quellhorn::Engine {

void TimelineSystem::OnAnimate() {
    double delta = Time::deltaTime();
    walking = true;
    size_t count = players.size();
    // Goes by index, since an Add during the walk may reallocate the vector.
    for (size_t i = 0; i < count; ++i)
        if (TimelinePlayer* player = players[i])
            player->Advance(delta);
    walking = false;
    std::erase(players, nullptr);
}

void TimelineSystem::Add(TimelinePlayer& player) {
    if (std::find(players.begin(), players.end(), &player) == players.end())
        players.push_back(&player);
}

void TimelineSystem::Remove(TimelinePlayer& player) {
    auto found = std::find(players.begin(), players.end(), &player);
    if (found == players.end())
        return;
    if (walking)
        *found = nullptr;
    else
        players.erase(found);
}

} // namespace Quellhorn::Engine
