/*
 * Runs a timeline as a state machine over a graph of clip slots. Play builds the graph, Advance
 * walks it once per step, and starts, frames and leaves go through Notify, which keeps each slot's
 * active flag. Behaviours may call back into the player from those calls, so the methods that
 * change its state or time bump generation, and a walk that sees a new value gives up. Torn-down
 * graphs move to retired, which Settle empties once no behaviour call is running.
 */
#include "engine/timeline/TimelinePlayer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/timeline/TimelineSystem.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Engine {

void TimelinePlayer::OnEnable() {
    Engine::Current().System<TimelineSystem>().Add(*this);
}

void TimelinePlayer::OnDisable() {
    Engine::Current().System<TimelineSystem>().Remove(*this);
}

// The scene around the behaviours may already be going, so they are not told they were left.
void TimelinePlayer::OnDestroy() {
    playState = PlayState::Stopped;
    ++generation;
    TearDown();
    Settle();
}

void TimelinePlayer::SetAsset(std::shared_ptr<TimelineAsset> value) {
    if (value == timeline)
        return;
    ++generation;
    if (playState != PlayState::Stopped) {
        playState = PlayState::Stopped;
        LeaveAll();
    }
    TearDown();
    // The leave calls above read clip times from the old asset, which this assignment may free, so
    // the swap comes after them.
    timeline = std::move(value);
    currentTime = 0;
    Settle();
}

void TimelinePlayer::Play() {
    if (playState == PlayState::Playing)
        return;
    if (playState == PlayState::Paused) {
        Resume();
        return;
    }
    if (!timeline) {
        Log::Warning("Timeline player on '{}' has no timeline to play", gameObject().name());
        return;
    }
    ++generation;
    if (!built)
        Build();
    playState = PlayState::Playing;
    StartAt(currentTime);
    Settle();
}

void TimelinePlayer::Pause() {
    if (playState != PlayState::Playing)
        return;
    ++generation;
    playState = PlayState::Paused;
    LeaveAll();
    Settle();
}

void TimelinePlayer::Resume() {
    if (playState != PlayState::Paused)
        return;
    ++generation;
    playState = PlayState::Playing;
    StartAt(currentTime);
    Settle();
}

void TimelinePlayer::Stop() {
    if (playState == PlayState::Stopped && !built)
        return;
    ++generation;
    bool wasPlaying = playState == PlayState::Playing;
    playState = PlayState::Stopped;
    if (wasPlaying)
        LeaveAll();
    TearDown();
    Settle();
}

void TimelinePlayer::SetTime(double value) {
    // NaN is caught first because it fails every comparison and would pass through the clamp. On a
    // 10-second timeline 12 becomes 10 and -3 becomes 0.
    double clamped = std::isnan(value) ? 0 : std::clamp(value, 0.0, duration());
    ++generation;
    if (playState != PlayState::Playing) {
        currentTime = clamped;
        return;
    }
    // The old clips are left while currentTime still holds the old time, since LeaveAll works out
    // their local times from it.
    LeaveAll();
    currentTime = clamped;
    StartAt(currentTime);
    Settle();
}

TimelineClipBehaviour* TimelinePlayer::BehaviourOf(const TimelineClip& clip) const {
    for (const ClipSlot& slot : graph)
        if (slot.clip == &clip)
            return slot.behaviour.get();
    return nullptr;
}

void TimelinePlayer::Advance(double delta) {
    if (playState != PlayState::Playing || !(delta > 0))
        return;
    // A handler that pauses, stops, seeks or rebinds the player changes generation; slot and clip
    // may then belong to a torn-down graph, so the loop breaks before using them again.
    uint64_t walk = generation;
    double from = currentTime;
    double end = duration();
    double to = std::min(from + delta, end);
    // Judged from the unclamped sum: from 9.9 with a delta of 0.2 and an end of 10, to is 10 and
    // play finishes.
    bool finished = from + delta >= end;
    currentTime = to;
    // A short clip is not skipped by a long step: going from 4.9 to 5.1, a clip at 5 lasting 0.01
    // is started, framed with 0.01 and left in one pass. On the next step its end is before from,
    // so it does not start again.
    for (size_t i = 0; i < graph.size(); ++i) {
        ClipSlot& slot = graph[i];
        const TimelineClip& clip = *slot.clip;
        if (!slot.active) {
            // Reached during this frame: its start lies in (from, to], or the play passed over it.
            if (clip.start > to || clip.end() <= from)
                continue;
            Notify(slot, Call::Started, 0);
            if (walk != generation)
                break;
        }
        bool passedEnd = to >= clip.end();
        Notify(slot, Call::Frame, passedEnd ? clip.duration : to - clip.start);
        if (walk != generation)
            break;
        if (passedEnd) {
            Notify(slot, Call::Left, clip.duration);
            if (walk != generation)
                break;
        }
    }
    if (finished && walk == generation) {
        ++generation;
        playState = PlayState::Stopped;
        LeaveAll();
        TearDown();
        // Raised last, with the state Stopped and the graph gone, so a handler's Play builds a new
        // one. The time still stands at the end unless a handler moves it.
        stopped.Invoke(*this);
    }
    Settle();
}

void TimelinePlayer::Build() {
    graph.clear();
    for (TimelineTrack& track : timeline->tracks) {
        if (track.record)
            track.record->OnGraphBuilding(track);
        // A clip without a behaviour still gets a slot, so its active flag is tracked like the
        // others. The slot keeps the clip's address inside track.clips.
        for (TimelineClip& clip : track.clips)
            graph.push_back({&clip, clip.record ? clip.record->CreateBehaviour(*this) : nullptr, false});
    }
    built = true;
}

void TimelinePlayer::TearDown() {
    // Moving a vector hands over its buffer, so slot references held by a running walk or Notify
    // stay valid.
    if (!graph.empty())
        retired.push_back(std::move(graph));
    graph.clear();
    built = false;
}

void TimelinePlayer::StartAt(double at) {
    uint64_t walk = generation;
    for (size_t i = 0; i < graph.size(); ++i) {
        const TimelineClip& clip = *graph[i].clip;
        // The end is exclusive: a 2-second clip at 3 covers 3 up to but not including 5, so where
        // two clips meet only the later one starts.
        if (graph[i].active || at < clip.start || at >= clip.end())
            continue;
        Notify(graph[i], Call::Started, at - clip.start);
        // A behaviour that moved or held the player has already told the clips what they need.
        if (walk != generation)
            return;
    }
}

// Every started clip must hear its leave, even when a handler moves or rebuilds the player
// meanwhile: the walk keeps to this graph's slots, which a teardown retires without freeing.
void TimelinePlayer::LeaveAll() {
    ClipSlot* slots = graph.data();
    size_t count = graph.size();
    for (size_t i = 0; i < count; ++i)
        if (slots[i].active)
            Notify(slots[i], Call::Left,
                   std::clamp(currentTime - slots[i].clip->start, 0.0, slots[i].clip->duration));
}

// The flag changes before the call, so a handler that re-enters the player finds it up to date: a
// Pause from OnPlayStarted sends this clip its leave, and a Stop from OnPlayLeft does not send a
// second one.
void TimelinePlayer::Notify(ClipSlot& slot, Call call, double local) {
    if (call == Call::Started)
        slot.active = true;
    else if (call == Call::Left)
        slot.active = false;
    if (!slot.behaviour)
        return;
    TimelineClipBehaviour& behaviour = *slot.behaviour;
    ClipFrame frame{*slot.clip, *this, local, slot.clip->duration};
    // A depth rather than a flag, because handlers can nest calls; Settle frees nothing until the
    // outermost one returns.
    ++calling;
    switch (call) {
    case Call::Started:
        behaviour.OnPlayStarted(frame);
        break;
    case Call::Frame:
        behaviour.OnFrame(frame);
        break;
    case Call::Left:
        behaviour.OnPlayLeft(frame);
        break;
    }
    --calling;
}

void TimelinePlayer::Settle() {
    if (calling == 0)
        retired.clear();
}

} // namespace Quellhorn::Engine
