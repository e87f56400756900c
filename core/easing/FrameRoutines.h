#pragma once

#include "core/easing/EmptyCoroutine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quellhorn::Core::Easing {

// The host's routines that wait for frames, in the order they were started, each with the frame
// it was started in (it is stepped from the next frame on) and its step state. Hits start tweens
// by the thousand and each frame steps every one of them, so the states lie side by side here
// rather than in the routines' own objects, and a routine's step is a plain call: the pass reads
// one run of memory, and asks ahead for what the steps write elsewhere. A routine that ends leaves
// a hole, closed once holes are a quarter of the list: some routines end in nearly every frame,
// and closing at once would move every entry behind them each frame. A routine finds its state
// through its slot, which stays the same while the list compacts. Shared with the engine routine
// that steps it, so a host destroyed by one of the steps leaves the list whole until the pass ends.
class FrameRoutines {
public:
    FrameRoutines() = default;
    FrameRoutines(const FrameRoutines&) = delete;
    FrameRoutines& operator=(const FrameRoutines&) = delete;
    ~FrameRoutines();

    // Takes `routine`, whose first step ran in frame `startedFrame`, and its step state.
    void Add(std::shared_ptr<EmptyCoroutine> routine, int64_t startedFrame);
    // Steps every routine started before this frame once, and drops those that ended.
    void StepAll();
    // Drops every routine without a further step (the host is gone).
    void Abandon();
    // The step state of the routine listed in `slot`.
    StepState& StateOf(uint32_t slot) {
        const uint32_t position = positions[slot];
        return (position & AddedInPass ? added[position & ~AddedInPass] : entries[position]).state;
    }
    size_t size() const { return entries.size() - holes + added.size(); }

private:
    struct Entry {
        std::shared_ptr<EmptyCoroutine> routine;
        EmptyCoroutine::FrameStep step = nullptr;
        int64_t startedFrame = 0;
        uint32_t slot = 0;
        StepState state;
    };
    // Marks a position in `added`: routines started during a pass wait there until it ends, so
    // that the entries never move while a step runs.
    static constexpr uint32_t AddedInPass = 0x80000000u;

    // Frees the routine's slot and what its state holds, leaving a hole.
    void Release(Entry& entry);
    void ReleaseAll();
    // Closes the holes, keeping the order.
    void Compact();

    std::vector<Entry> entries;
    std::vector<Entry> added;
    // Each slot's position in `entries` (or in `added`, marked).
    std::vector<uint32_t> positions;
    std::vector<uint32_t> freeSlots;
    // Entries whose routine has left (null), skipped by the pass until the list compacts.
    size_t holes = 0;
    // Set when the host goes during a pass: the pass stops and drops every routine.
    bool abandoned = false;
    bool stepping = false;
};

} // namespace Quellhorn::Core::Easing
