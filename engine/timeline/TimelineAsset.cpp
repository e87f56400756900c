/*
 * Reads and writes timelines through a record visitor and answers queries over their tracks and
 * clips. Visiting the asset leads to its tracks and from there to their clips; each track and clip
 * builds the record that fits its kind while reading.
 */
#include "engine/timeline/TimelineAsset.h"

#include "engine/timeline/TimelineKinds.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Quellhorn::Engine {

namespace {
// Negative, NaN and infinite times would put clips nowhere on the timeline.
double SaneTime(double value) {
    // NaN fails the comparison and infinity the second test, so both become 0, as does -1.
    return value >= 0 && std::isfinite(value) ? value : 0;
}
} // namespace

void TimelineClip::Visit(RecordVisitor& visitor) {
    std::string before = kind;
    visitor.Field("kind", kind);
    // The kind has to be visited first, since it decides which record receives the fields below.
    // An unchanged kind keeps its existing record; an unknown one leaves it null, and the record
    // field is skipped.
    if (visitor.IsReading() && (!record || kind != before)) {
        record = nullptr;
        if (TimelineKinds::HasClip(kind))
            record = TimelineKinds::MakeClip(kind);
        else
            visitor.Refuse("kind", fmt::format("\"{}\" is no clip kind the game plays", kind));
    }
    visitor.Field("start", start, Limit::Seconds);
    visitor.Field("duration", duration, Limit::Seconds);
    if (visitor.IsReading()) {
        start = SaneTime(start);
        duration = SaneTime(duration);
    }
    if (record)
        visitor.Field("record", *record);
}

void TimelineTrack::Visit(RecordVisitor& visitor) {
    std::string before = kind;
    visitor.Field("kind", kind);
    if (visitor.IsReading() && (!record || kind != before)) {
        record = nullptr;
        if (TimelineKinds::HasTrack(kind))
            record = TimelineKinds::MakeTrack(kind);
        else
            visitor.Refuse("kind", fmt::format("\"{}\" is no track kind the game plays", kind));
    }
    visitor.Field("name", name);
    if (record)
        visitor.Field("record", *record);
    visitor.Field("clips", clips);
}

void TimelineAsset::Visit(RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("tracks", tracks);
}

// The latest clip end on any track, or 0 without clips.
double TimelineAsset::duration() const {
    double end = 0;
    for (const TimelineTrack& track : tracks)
        for (const TimelineClip& clip : track.clips)
            end = std::max(end, clip.end());
    return end;
}

// An empty kind matches every track. The pointers lead into the asset's own vector and last only
// until it is resized.
std::vector<TimelineTrack*> TimelineAsset::Tracks(std::string_view kind) {
    std::vector<TimelineTrack*> found;
    for (TimelineTrack& track : tracks)
        if (kind.empty() || track.kind == kind)
            found.push_back(&track);
    return found;
}

std::vector<TimelineClip*> TimelineAsset::Clips(std::string_view trackKind, std::string_view clipKind) {
    std::vector<TimelineClip*> found;
    for (TimelineTrack* track : Tracks(trackKind))
        for (TimelineClip& clip : track->clips)
            if (clipKind.empty() || clip.kind == clipKind)
                found.push_back(&clip);
    return found;
}

} // namespace Quellhorn::Engine
