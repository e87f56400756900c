#include "engine/timeline/TimelineAsset.h"

#include "engine/timeline/TimelineKinds.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Engine {

namespace {
// Negative, NaN and infinite times would put clips nowhere on the timeline.
double SaneTime(double value) {
    return value >= 0 && std::isfinite(value) ? value : 0;
}
} // namespace

void TimelineClip::Visit(RecordVisitor& visitor) {
    std::string before = kind;
    visitor.Field("kind", kind);
    if (visitor.IsReading() && (!record || kind != before))
        record = TimelineKinds::MakeClip(kind);
    visitor.Field("start", start);
    visitor.Field("duration", duration);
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
    if (visitor.IsReading() && (!record || kind != before))
        record = TimelineKinds::MakeTrack(kind);
    visitor.Field("name", name);
    if (record)
        visitor.Field("record", *record);
    visitor.Field("clips", clips);
}

void TimelineAsset::Visit(RecordVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("tracks", tracks);
}

double TimelineAsset::duration() const {
    double end = 0;
    for (const TimelineTrack& track : tracks)
        for (const TimelineClip& clip : track.clips)
            end = std::max(end, clip.end());
    return end;
}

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
