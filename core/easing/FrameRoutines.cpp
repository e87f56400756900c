#include "core/easing/FrameRoutines.h"

#include "engine/Prefetch.h"
#include "engine/Time.h"

#include <utility>

namespace Quellhorn::Core::Easing {

FrameRoutines::~FrameRoutines() {
    ReleaseAll();
}

void FrameRoutines::Add(std::shared_ptr<EmptyCoroutine> routine, int64_t startedFrame) {
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(positions.size());
        positions.push_back(0);
    }
    std::vector<Entry>& into = stepping ? added : entries;
    positions[slot] = static_cast<uint32_t>(into.size()) | (stepping ? AddedInPass : 0);
    EmptyCoroutine& listed = *routine;
    into.push_back({std::move(routine), listed.FrameStepper(), startedFrame, slot, std::move(listed.ownState)});
    listed.frameList = this;
    listed.frameSlot = slot;
}

void FrameRoutines::Release(Entry& entry) {
    // Nothing reads a routine's step state once it has left the list (its setters may still
    // write the routine's own, unread). The entry stays behind as a hole until the list closes,
    // but what the tween's action captured goes now.
    entry.routine->frameList = nullptr;
    freeSlots.push_back(entry.slot);
    entry.routine.reset();
    entry.state.action = std::monostate{};
    entry.state.easingCurve = {};
    ++holes;
}

void FrameRoutines::ReleaseAll() {
    // A pass that stopped half-way leaves released entries behind, as any pass does.
    for (Entry& entry : entries)
        if (entry.routine)
            Release(entry);
    for (Entry& entry : added)
        Release(entry);
    entries.clear();
    added.clear();
    holes = 0;
}

void FrameRoutines::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        if (!entry.routine)
            continue;
        if (kept != i) {
            positions[entry.slot] = static_cast<uint32_t>(kept);
            entries[kept] = std::move(entry);
        }
        ++kept;
    }
    entries.resize(kept);
    holes = 0;
}

void FrameRoutines::StepAll() {
    const int64_t frame = Engine::Time::frameCount();
    stepping = true;
    // One pass steps every routine. A step reads and writes memory outside the list (the life
    // records its action tests, what the action sets): that is asked for some entries ahead.
    constexpr size_t FetchAhead = 8;
    const float gameDelta = Engine::Time::deltaTime();
    const float realDelta = Engine::Time::unscaledDeltaTime();
    const size_t count = entries.size();
    for (size_t i = 0; i < count && !abandoned; ++i) {
        // The entries themselves are asked for further ahead still: the look-ahead below reads
        // them, and a list of thousands outruns what the memory system streams in by itself.
        if (i + 2 * FetchAhead < count)
            Engine::PrefetchSpan(&entries[i + 2 * FetchAhead], sizeof(Entry));
        if (i + FetchAhead < count) {
            const Entry& entry = entries[i + FetchAhead];
            const StepState& ahead = entry.state;
            if (entry.routine) {
                // A routine that ends in its step runs its finish action and leaves: that reads
                // the first lines of its own object.
                if (ahead.elapsed + (ahead.unscaledTime ? realDelta : gameDelta) >= ahead.duration)
                    Engine::PrefetchLines(entry.routine.get(), 3);
                Engine::PrefetchLines(ahead.targetLife);
                if (ahead.touchedLife != ahead.targetLife)
                    Engine::PrefetchLines(ahead.touchedLife);
                // The line before the drawn values holds what the renderer's change notice reads.
                if (ahead.touchedValues)
                    Engine::PrefetchLines(static_cast<const char*>(ahead.touchedValues) - Engine::CacheLine, 2);
            }
        }
        Entry& entry = entries[i];
        if (entry.routine && entry.startedFrame < frame && entry.step(*entry.routine, entry.state))
            Release(entry);
    }
    stepping = false;
    if (abandoned) {
        ReleaseAll();
        return;
    }
    // A hole costs the pass a skipped entry; closing them moves every entry behind the first.
    if (holes * 4 > entries.size())
        Compact();
    // Routines started during the pass follow, in the order they were started.
    for (Entry& entry : added) {
        positions[entry.slot] = static_cast<uint32_t>(entries.size());
        entries.push_back(std::move(entry));
    }
    added.clear();
}

void FrameRoutines::Abandon() {
    if (stepping)
        abandoned = true;
    else
        ReleaseAll();
}

} // namespace Quellhorn::Core::Easing
