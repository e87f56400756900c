#pragma once

#include "engine/timeline/TimelineAsset.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Quellhorn::Engine {

// The track and clip kinds the game registers, by name: the factories that make a fresh record
// of each kind when a timeline record is read. Registrations last for the process; a name
// registered again replaces the earlier factory.
class TimelineKinds {
public:
    using TrackFactory = std::function<std::unique_ptr<TimelineTrackAsset>()>;
    using ClipFactory = std::function<std::unique_ptr<TimelineClipAsset>()>;

    // Registers (or replaces) the factory of a track or clip kind.
    static void RegisterTrack(const std::string& kind, TrackFactory factory);
    static void RegisterClip(const std::string& kind, ClipFactory factory);
    // Registers a kind whose record is a default-made `T`.
    template <class T> static void RegisterTrack(const std::string& kind) {
        RegisterTrack(kind, [] { return std::make_unique<T>(); });
    }
    template <class T> static void RegisterClip(const std::string& kind) {
        RegisterClip(kind, [] { return std::make_unique<T>(); });
    }
    // A fresh record of the kind, or null (with a logged error) for a kind never registered.
    static std::unique_ptr<TimelineTrackAsset> MakeTrack(std::string_view kind);
    static std::unique_ptr<TimelineClipAsset> MakeClip(std::string_view kind);
    // True when the kind has been registered.
    static bool HasTrack(std::string_view kind);
    static bool HasClip(std::string_view kind);
};

} // namespace Quellhorn::Engine
