#pragma once

#include "engine/Engine.h"

#include <vector>

namespace Quellhorn::Engine {

class TimelinePlayer;

// Advances every live timeline player once per frame in the animation step, by the frame's game
// delta, in the order the players became live. A player that goes live during the walk waits
// for the next frame.
class TimelineSystem : public EngineSystem {
public:
    // Advances every live player by the frame's game delta.
    void OnAnimate() override;
    // Called by players as they go live and stop being live; adding twice is harmless.
    void Add(TimelinePlayer& player);
    void Remove(TimelinePlayer& player);

private:
    std::vector<TimelinePlayer*> players; // null where one left during a walk
    bool walking = false;
};

} // namespace Quellhorn::Engine
