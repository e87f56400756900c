#pragma once

#include "engine/Component.h"

#include <deque>
#include <functional>
#include <memory>

namespace Quellhorn::Core {
class StageSave;
}

namespace Quellhorn::Core::UI {

// The turns of the run's windows that stop the game (the level-up window and the chest window):
// one is open at a time, a window asked for while another is open waits for it to close (in the
// order asked), and the game's clock runs again only once none is open and none waits, unless the
// run has ended meanwhile. A boss's gems and its chest can land in one frame; without turns the
// first window to close would restart time behind the other. One lives in each run scene beside
// the in-run screen.
class RunWindowTurns : public Engine::Component {
public:
    // Runs `open` now when no window is open or waiting, else once those before it have closed.
    // `open` is to open a window (calling `Opened`) or do nothing.
    void Request(std::function<void()> open);
    // A window has opened: time stops until the last one closes.
    void Opened();
    // A window has closed: the next waiting one opens; with none open, time runs again.
    void Closed();

    // Windows open now, and windows waiting for their turn.
    int OpenCount() const { return open; }
    int WaitingCount() const { return static_cast<int>(waiting.size()); }

    // Fetches "Stage", which tells whether the run still plays.
    void OnCreate() override;

private:
    std::deque<std::function<void()>> waiting;
    std::shared_ptr<StageSave> stageSave;
    int open = 0;
};

} // namespace Quellhorn::Core::UI
