#pragma once

#include "engine/Json.h"
#include "engine/timeline/TimelineClipBehaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {

class TimelinePlayer;
struct TimelineTrack;

// The record of one clip kind registered by the game: its design-time settings, and the
// behaviour it makes (copying those settings in) when a player builds its graph.
class TimelineClipAsset {
public:
    virtual ~TimelineClipAsset() = default;
    // Lists the stored settings.
    virtual void Visit(RecordVisitor&) {}
    // The clip's behaviour for one graph; null for a clip that only marks time.
    virtual std::unique_ptr<TimelineClipBehaviour> CreateBehaviour(TimelinePlayer& player) = 0;
};

// The record of one track kind registered by the game. Its hook runs when a graph is built,
// before the track's clips make their behaviours, so a track can hand its settings to them.
class TimelineTrackAsset {
public:
    virtual ~TimelineTrackAsset() = default;
    // Lists the stored settings.
    virtual void Visit(RecordVisitor&) {}
    // Called once per graph build with the track this record belongs to.
    virtual void OnGraphBuilding(TimelineTrack&) {}
};

// One clip placed on a track: its kind, where it starts and how long it lasts (game seconds on
// the timeline), and its own record (null when its kind is unknown).
struct TimelineClip {
    std::string kind;
    double start = 0;
    double duration = 0;
    std::unique_ptr<TimelineClipAsset> record;

    // Where the clip stops, in seconds on the timeline.
    double end() const { return start + duration; }
    // Lists kind, start, duration and the record; reading makes the record from the kind.
    void Visit(RecordVisitor& visitor);
};

// One track: its kind, a name, its own record (null when its kind is unknown) and its clips in
// the order they were laid out.
struct TimelineTrack {
    std::string kind;
    std::string name;
    std::unique_ptr<TimelineTrackAsset> record;
    std::vector<TimelineClip> clips;

    // Lists kind, name, the record and the clips; reading makes the record from the kind.
    void Visit(RecordVisitor& visitor);
};

// A timeline: tracks of clips, stored as a data record. Reading a record makes each track's
// and clip's own record from the kinds registered in `TimelineKinds`; an unknown kind is logged
// and its record left empty, its timing kept. Negative starts and durations read as 0.
struct TimelineAsset {
    std::string name;
    std::vector<TimelineTrack> tracks;

    // The end of the last clip, in seconds; 0 with no clips.
    double duration() const;
    // Lists the name and the tracks.
    void Visit(RecordVisitor& visitor);

    // The tracks of `kind` (all tracks for an empty kind), in order.
    std::vector<TimelineTrack*> Tracks(std::string_view kind = {});
    // The clips of `clipKind` on tracks of `trackKind` (empty: any), tracks in order, clips in
    // track order.
    std::vector<TimelineClip*> Clips(std::string_view trackKind = {}, std::string_view clipKind = {});
    // The clips whose records are a `C` on tracks whose records are a `T`, in the same order.
    template <class T, class C> std::vector<TimelineClip*> ClipsOf() {
        std::vector<TimelineClip*> found;
        for (TimelineTrack& track : tracks)
            if (dynamic_cast<T*>(track.record.get()))
                for (TimelineClip& clip : track.clips)
                    if (dynamic_cast<C*>(clip.record.get()))
                        found.push_back(&clip);
        return found;
    }
    // The records themselves, in the same order.
    template <class T, class C> std::vector<C*> RecordsOf() {
        std::vector<C*> found;
        for (TimelineClip* clip : ClipsOf<T, C>())
            found.push_back(static_cast<C*>(clip->record.get()));
        return found;
    }
};

} // namespace Quellhorn::Engine
