#pragma once

#include "enemies/enemy/EnemyType.h"
#include "enemies/waves/WaveOverride.h"
#include "engine/timeline/TimelineAsset.h"

#include <string_view>

namespace Quellhorn::Core::Enemy {

// The record of one wave clip: which kind of enemy it brings (always its track's), the changes
// it makes to them, and whether they appear around the hero or just outside the view. The kinds
// of clip decide when and how many; where, the pools and the cap belong to the spawner. A clip
// whose values can't be played (a rate of 0, say) is refused when the run takes the timeline and
// then makes no behaviour.
class WaveAsset : public Engine::TimelineClipAsset {
public:
    // The kind brought; written by the track when the graph is built.
    EnemyType enemyType = EnemyType::Pumpkin;
    // Changes made to every enemy of the clip; all switched off by default.
    WaveOverride waveOverride;
    // Around the hero rather than just outside the view; rushes ignore it.
    bool circularSpawn = false;
    // Set when the clip was refused; it then brings nobody.
    bool refused = false;

    // How many enemies of the kind the clip may have alive at once, to size the pools; `duration`
    // is the clip's length in seconds.
    virtual int EnemiesCount(double duration) const = 0;
    // The key of a stored value that can't be played, or null when the clip is sound.
    virtual const char* Fault() const { return nullptr; }

    // Lists the stored fields shared by every wave clip.
    void Visit(Engine::RecordVisitor& visitor) override;
};

// A track of wave clips, all bringing the track's one enemy kind. Its kind in timeline records is
// "WaveTrack".
class WaveTrack : public Engine::TimelineTrackAsset {
public:
    // The track kind in timeline records.
    static constexpr const char* KIND = "WaveTrack";

    // The kind every clip of the track brings.
    EnemyType enemyType = EnemyType::Pumpkin;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) override;
    // Writes the track's kind into each of its wave clips.
    void OnGraphBuilding(Engine::TimelineTrack& track) override;
};

// Logs every wave and camera clip of `timeline` whose values can't be played, naming `source` (the
// timeline's file) and the key, and marks it refused; returns how many were refused.
int RefuseUnplayableClips(Engine::TimelineAsset& timeline, std::string_view source);

} // namespace Quellhorn::Core::Enemy
