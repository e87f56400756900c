/*
 * Keeps two maps from kind name to factory, one for tracks and one for clips, and makes fresh
 * records from them. Registering writes into a map; making looks the kind up and calls its
 * factory. The maps are separate, so one name can be both a track kind and a clip kind.
 */
#include "engine/timeline/TimelineKinds.h"

#include "engine/Log.h"

#include <map>

namespace Quellhorn::Engine {

namespace {
// Built on first use, so a registration made during static initialisation finds a live map.
std::map<std::string, TimelineKinds::TrackFactory, std::less<>>& Tracks() {
    static std::map<std::string, TimelineKinds::TrackFactory, std::less<>> factories;
    return factories;
}
std::map<std::string, TimelineKinds::ClipFactory, std::less<>>& Clips() {
    static std::map<std::string, TimelineKinds::ClipFactory, std::less<>> factories;
    return factories;
}
} // namespace

void TimelineKinds::RegisterTrack(const std::string& kind, TrackFactory factory) {
    Tracks()[kind] = std::move(factory);
}

void TimelineKinds::RegisterClip(const std::string& kind, ClipFactory factory) {
    Clips()[kind] = std::move(factory);
}

std::unique_ptr<TimelineTrackAsset> TimelineKinds::MakeTrack(std::string_view kind) {
    // A kind stored with an empty factory is treated like an unknown one, since calling an empty
    // std::function throws.
    auto found = Tracks().find(kind);
    if (found == Tracks().end() || !found->second) {
        Log::Error("Timeline track kind '{}' is not registered", kind);
        return nullptr;
    }
    return found->second();
}

std::unique_ptr<TimelineClipAsset> TimelineKinds::MakeClip(std::string_view kind) {
    auto found = Clips().find(kind);
    if (found == Clips().end() || !found->second) {
        Log::Error("Timeline clip kind '{}' is not registered", kind);
        return nullptr;
    }
    return found->second();
}

bool TimelineKinds::HasTrack(std::string_view kind) {
    return Tracks().contains(kind);
}

bool TimelineKinds::HasClip(std::string_view kind) {
    return Clips().contains(kind);
}

} // namespace Quellhorn::Engine
