#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/timeline/TimelineAsset.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quellhorn::Engine {

// Where a player is: stopped (no graph, or its graph just torn down), playing, or paused.
enum class PlayState { Stopped = 0, Playing = 1, Paused = 2 };

// Plays a timeline asset in game time, advanced once per frame in the animation step. It owns
// the graph built from the asset on play (one behaviour per clip, made after each track's hook)
// and keeps it through pauses and resumes until it stops. It tells each clip's behaviour when
// play starts inside the clip (at its start, after the time is set into it, on a play or resume
// inside it), passes it the clip-local time every frame, and tells it when play leaves it. At the
// end it stops, tears down the graph and raises `stopped`, whose handlers may set the time and
// play again. The asset must keep its tracks and clips while a graph is built from it.
class TimelinePlayer : public Component {
public:
    // Joins the players advanced every frame.
    void OnEnable() override;
    // Leaves them: a disabled player holds its time and state without telling its clips.
    void OnDisable() override;
    // Tears the graph down without telling the clips, whose scene may already be going.
    void OnDestroy() override;

    // The timeline played, shared with whoever else holds it (stage records).
    const std::shared_ptr<TimelineAsset>& asset() const { return timeline; }
    // Binds another timeline: a playing or paused one stops first (clips told they were left,
    // no `stopped` event), and the time returns to 0.
    void SetAsset(std::shared_ptr<TimelineAsset> value);

    // Starts from the current time (building the graph if there is none); on a paused player it
    // resumes. Does nothing while playing or without an asset.
    void Play();
    // Holds the time; the clips being played are told they were left.
    void Pause();
    // Plays on from a pause; the clips at the current time are told play started in them.
    void Resume();
    // Stops without raising `stopped`: playing clips are told they were left and the graph is
    // torn down. The time stays where it was.
    void Stop();

    // Game seconds from the timeline's start.
    double time() const { return currentTime; }
    // Moves to `value`, clamped to [0, duration]. While playing, the clips at the old time are
    // left and those at the new time told play started in them; otherwise that waits for play.
    void SetTime(double value);
    // The end of the timeline's last clip, in seconds; 0 without an asset.
    double duration() const { return timeline ? timeline->duration() : 0; }
    // Stopped until played.
    PlayState state() const { return playState; }
    // The behaviour made for `clip` in the current graph, or null.
    TimelineClipBehaviour* BehaviourOf(const TimelineClip& clip) const;

    // Raised when play reaches the end, after the graph was torn down.
    Event<TimelinePlayer&> stopped;

    // Moves the time on by `delta` game seconds and calls the clips; the animation step's work.
    void Advance(double delta);

private:
    struct ClipSlot {
        const TimelineClip* clip;
        std::unique_ptr<TimelineClipBehaviour> behaviour;
        bool active;
    };
    enum class Call { Started, Frame, Left };

    void Build();
    void TearDown();
    void StartAt(double at);
    void LeaveAll();
    void Notify(ClipSlot& slot, Call call, double local);
    void Settle();

    std::shared_ptr<TimelineAsset> timeline;
    PlayState playState = PlayState::Stopped;
    double currentTime = 0;
    bool built = false;
    std::vector<ClipSlot> graph;
    // Torn-down graphs wait here until no behaviour call is running, so a behaviour that stops
    // its own player is not deleted under its feet.
    std::vector<std::vector<ClipSlot>> retired;
    int calling = 0;
    uint64_t generation = 0; // bumped by every change of state or time, so a walk can tell
};

} // namespace Quellhorn::Engine
