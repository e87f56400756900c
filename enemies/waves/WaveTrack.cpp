/*
 * Connects the wave and camera clips to the timeline system. A start-up hook registers their
 * kinds, the Visit methods list their stored fields, and OnGraphBuilding copies the track's enemy
 * kind into its clips. RefuseUnplayableClips checks a whole timeline and marks bad clips through
 * the `refused` flag on their own records.
 */
#include "enemies/waves/WaveTrack.h"

#include "enemies/waves/CameraControl.h"
#include "enemies/waves/WaveClips.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/timeline/TimelineKinds.h"

namespace Quellhorn::Core::Enemy {

namespace {

// Timelines are read while scenes build, so the kinds are known from the process's start. They
// are all registered here, beside the code the spawner calls, so that no program that has the
// spawner can lose a kind.
Engine::StartupHook registerKinds{
    Engine::StartupPhase::ProcessStart, [] {
        Engine::TimelineKinds::RegisterTrack<WaveTrack>(WaveTrack::KIND);
        Engine::TimelineKinds::RegisterClip<BurstWave>(BurstWave::KIND);
        Engine::TimelineKinds::RegisterClip<ContinuousWave>(ContinuousWave::KIND);
        Engine::TimelineKinds::RegisterClip<MaintainWave>(MaintainWave::KIND);
        Engine::TimelineKinds::RegisterClip<BurstRushWave>(BurstRushWave::KIND);
        Engine::TimelineKinds::RegisterClip<ContinuousRushWave>(ContinuousRushWave::KIND);
        Engine::TimelineKinds::RegisterClip<MaintainRushWave>(MaintainRushWave::KIND);
        Engine::TimelineKinds::RegisterTrack<CameraTrack>(CameraTrack::KIND);
        Engine::TimelineKinds::RegisterClip<CameraControl>(CameraControl::KIND);
    }};

} // namespace

// `enemyType` and `refused` are left out because they are not stored with the clip: the track
// writes the first, RefuseUnplayableClips the second.
void WaveAsset::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("waveOverride", waveOverride);
    visitor.Field("circularSpawn", circularSpawn);
}

void WaveTrack::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("enemyType", enemyType);
}

void WaveTrack::OnGraphBuilding(Engine::TimelineTrack& track) {
    // Whatever kind a clip held before is overwritten. A clip with no record, or one that is not a
    // wave, fails the cast and is passed over.
    for (Engine::TimelineClip& clip : track.clips)
        if (auto* wave = dynamic_cast<WaveAsset*>(clip.record.get()))
            wave->enemyType = enemyType;
}

int RefuseUnplayableClips(Engine::TimelineAsset& timeline, std::string_view source) {
    int refused = 0;
    for (size_t t = 0; t < timeline.tracks.size(); ++t) {
        Engine::TimelineTrack& track = timeline.tracks[t];
        for (size_t c = 0; c < track.clips.size(); ++c) {
            Engine::TimelineClip& clip = track.clips[c];
            const char* fault = nullptr;
            bool* flag = nullptr;
            if (auto* wave = dynamic_cast<WaveAsset*>(clip.record.get())) {
                fault = wave->Fault();
                flag = &wave->refused;
            } else if (auto* camera = dynamic_cast<CameraControl*>(clip.record.get())) {
                fault = camera->Fault(clip.duration);
                flag = &camera->refused;
            }
            // A clip already refused is neither logged nor counted again, so a second call on the
            // same timeline returns 0 unless new faults have appeared.
            if (!fault || !flag || *flag)
                continue;
            *flag = true;
            ++refused;
            // The duration belongs to the clip and other keys to its record, so the logged path
            // differs: tracks[1].clips[0].duration, but tracks[1].clips[0].record.circularSpawn.
            const bool timing = std::string_view(fault) == "duration";
            Engine::Log::Error("{}: tracks[{}].clips[{}].{}{} of the {} clip at {} s can't be played; the "
                               "clip is refused",
                               source, t, c, timing ? "" : "record.", fault, clip.kind, clip.start);
        }
    }
    return refused;
}

} // namespace Quellhorn::Core::Enemy
