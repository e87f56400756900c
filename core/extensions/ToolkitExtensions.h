#pragma once

#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelinePlayer.h"

#include <vector>

namespace Quellhorn::Core::Extensions {

// Lookups over the stage timeline that a player is playing: the clips of one kind on the tracks
// of one kind, in the order the timeline lays them out (tracks in output order, clips in track
// order). The pointers belong to the timeline asset and are valid while the player keeps it.
class ToolkitExtensions {
public:
    // A new list of the clip records of type TAsset on tracks whose records are a TTrack; empty
    // when the player has no timeline.
    template <class TTrack, class TAsset>
    static std::vector<TAsset*> GetAssets(const Engine::TimelinePlayer& player) {
        if (!player.asset())
            return {};
        return player.asset()->template RecordsOf<TTrack, TAsset>();
    }

    // The same walk, listing the placed clips themselves (start, duration and record).
    template <class TTrack, class TAsset>
    static std::vector<Engine::TimelineClip*> GetClips(const Engine::TimelinePlayer& player) {
        if (!player.asset())
            return {};
        return player.asset()->template ClipsOf<TTrack, TAsset>();
    }
};

} // namespace Quellhorn::Core::Extensions
