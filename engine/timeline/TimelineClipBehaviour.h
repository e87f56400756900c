#pragma once

namespace Quellhorn::Engine {

class TimelinePlayer;
struct TimelineClip;

// What a clip's behaviour is told while it plays: the clip, the player playing it, the time
// since the clip's start and the clip's length, in game seconds.
struct ClipFrame {
    const TimelineClip& clip;
    TimelinePlayer& player;
    double time;
    double duration;
};

// The live side of one clip, made by the clip's record when the player builds its graph and
// kept until the graph is torn down (the player stops or is given another asset). Every start
// is matched by one leave.
class TimelineClipBehaviour {
public:
    virtual ~TimelineClipBehaviour() = default;
    // Play started inside the clip: at its start, after the time was set into it, or on a
    // resume (or play) inside it.
    virtual void OnPlayStarted(const ClipFrame&) {}
    // Every frame while the clip plays, with the clip-local time; the frame that passes the
    // clip's end brings its full duration once, before the leave.
    virtual void OnFrame(const ClipFrame&) {}
    // Play left the clip: it passed the end, the time was set elsewhere, or the player paused
    // or stopped.
    virtual void OnPlayLeft(const ClipFrame&) {}
};

} // namespace Quellhorn::Engine
