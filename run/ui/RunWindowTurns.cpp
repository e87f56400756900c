/*
 * Passes the right to open from window to window: `Request` runs or queues an opening, `Opened`
 * counts it and stops the clock, and `Closed` starts the next in line.
 */
#include "run/ui/RunWindowTurns.h"

#include "core/save/ISaveManager.h"
#include "engine/Time.h"
#include "run/shell/GameController.h"
#include "run/stage/StageSave.h"
#include "run/ui/RunWindowFades.h"

namespace Quellhorn::Core::UI {

void RunWindowTurns::OnCreate() {
    if (Save::ISaveManager* saves = GameController::SaveManager())
        stageSave = saves->GetSave<StageSave>(StageSave::SAVE_NAME);
}

void RunWindowTurns::Request(std::function<void()> opening) {
    if (!opening)
        return;
    if (open > 0 || !waiting.empty()) {
        waiting.push_back(std::move(opening));
        return;
    }
    opening();
}

void RunWindowTurns::Opened() {
    ++open;
    Engine::Time::SetTimeScale(0);
}

void RunWindowTurns::Closed() {
    if (open > 0)
        --open;
    // A waiting request may find nothing left to show and open nothing: the next one takes its turn.
    while (open == 0 && !waiting.empty()) {
        // Taken off the queue before it runs, because the call may itself reach `Request` and
        // change the queue.
        std::function<void()> next = std::move(waiting.front());
        waiting.pop_front();
        next();
    }
    // If a waiting request opened a window, `open` is above zero again and time stays stopped.
    if (open == 0)
        ResumeTimeUnlessTheRunEnded(stageSave.get());
}

} // namespace Quellhorn::Core::UI
