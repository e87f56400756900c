#include "enemies/waves/WaveTrack.h"

#include "enemies/waves/CameraControl.h"
#include "engine/Log.h"

namespace Quellhorn::Core::Enemy {

void WaveAsset::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("waveOverride", waveOverride);
    visitor.Field("circularSpawn", circularSpawn);
}

void WaveTrack::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("enemyType", enemyType);
}

void WaveTrack::OnGraphBuilding(Engine::TimelineTrack& track) {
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
            if (!fault || !flag || *flag)
                continue;
            *flag = true;
            ++refused;
            const bool timing = std::string_view(fault) == "duration";
            Engine::Log::Error("{}: tracks[{}].clips[{}].{}{} of the {} clip at {} s can't be played; the "
                               "clip is refused",
                               source, t, c, timing ? "" : "record.", fault, clip.kind, clip.start);
        }
    }
    return refused;
}

} // namespace Quellhorn::Core::Enemy
