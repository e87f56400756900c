/*
 * Keeps one candidate bit per pool entry, set and cleared by the slots' reports and corrected by
 * the pool when it finds a candidate in use. Entries whose return can't be heard go on the parked
 * list instead. Slots, bits and parked flags share the pool's list order, so each append or erase
 * there must be matched here.
 */
#include "core/pool/PoolSlot.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <bit>

namespace Quellhorn::Core::Pool {

PoolTracker::~PoolTracker() {
    Clear();
}

void PoolTracker::Append(PoolSlot& slot) {
    slot.tracker = this;
    slot.index = slots.size();
    slots.push_back(&slot);
    isParked.push_back(0);
    // A word holds 64 entries, so the 65th adds a second word.
    if (candidates.size() * 64 < slots.size())
        candidates.push_back(0);
    SetCandidate(slots.size() - 1);
}

void PoolTracker::Erase(size_t index) {
    if (index >= slots.size())
        return;
    // Must come before the shift, while `index` still names this entry in the parked list.
    LeaveParked(index);
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(index));
    isParked.erase(isParked.begin() + static_cast<std::ptrdiff_t>(index));
    for (size_t i = index; i < slots.size(); ++i)
        if (slots[i])
            slots[i]->index = i;
    for (uint32_t& at : parked)
        if (at > index)
            --at;
    // The bits above `index` move down by one, across words.
    size_t word = index / 64;
    uint64_t bit = uint64_t{1} << (index % 64);
    // Bits below stay and the erased bit drops out: erasing entry 2 from 11010 leaves 01110.
    uint64_t below = candidates[word] & (bit - 1);
    uint64_t above = (candidates[word] >> 1) & ~(bit - 1);
    candidates[word] = below | above;
    for (size_t w = word + 1; w < candidates.size(); ++w) {
        // The carry comes before the shift, which would lose bit 0: entry 64 becomes entry 63.
        candidates[w - 1] |= candidates[w] << 63;
        candidates[w] >>= 1;
    }
    if (candidates.size() * 64 >= slots.size() + 64)
        candidates.pop_back();
    // A candidate may just have crossed into a lower word, which the search would otherwise skip.
    lowestWord = std::min(lowestWord, word);
}

void PoolTracker::Clear() {
    // `Pool::Destroy` clears first, so slots of copies destroyed afterwards don't report into
    // emptied lists.
    for (PoolSlot* slot : slots)
        if (slot)
            slot->tracker = nullptr;
    slots.clear();
    candidates.clear();
    isParked.clear();
    parked.clear();
    lowestWord = 0;
}

size_t PoolTracker::LowestCandidate() {
    // The position is kept between calls, so empty words aren't scanned again until `SetCandidate`
    // moves it back.
    for (; lowestWord < candidates.size(); ++lowestWord)
        if (candidates[lowestWord])
            return lowestWord * 64 + static_cast<size_t>(std::countr_zero(candidates[lowestWord]));
    return None;
}

void PoolTracker::FoundInUse(size_t index) {
    ClearCandidate(index);
    // A live slot will report when the copy is deactivated; without one, only asking again reveals
    // it.
    if (!slots[index] || !slots[index]->isActiveAndEnabled())
        Park(index);
}

void PoolTracker::Unpark(size_t index) {
    LeaveParked(index);
    SetCandidate(index);
}

void PoolTracker::SetCandidate(size_t index) {
    candidates[index / 64] |= uint64_t{1} << (index % 64);
    lowestWord = std::min(lowestWord, index / 64);
}

void PoolTracker::ClearCandidate(size_t index) {
    candidates[index / 64] &= ~(uint64_t{1} << (index % 64));
}

void PoolTracker::Park(size_t index) {
    if (isParked[index])
        return;
    isParked[index] = 1;
    parked.push_back(static_cast<uint32_t>(index));
}

void PoolTracker::LeaveParked(size_t index) {
    if (!isParked[index])
        return;
    isParked[index] = 0;
    std::erase(parked, static_cast<uint32_t>(index));
}

void PoolTracker::WentLive(size_t index) {
    LeaveParked(index);
    ClearCandidate(index);
}

void PoolTracker::StoppedLive(size_t index, bool copyInactive) {
    if (copyInactive) {
        Unpark(index);
        return;
    }
    // Still in use, but under an inactive parent or on its way out: no report would come when
    // its holder gives it back now.
    ClearCandidate(index);
    Park(index);
}

// Becomes a candidate so that the next hand-out reaching it finds the empty reference and drops
// the entry.
void PoolTracker::Gone(size_t index) {
    Unpark(index);
}

void PoolTracker::Forget(size_t index) {
    slots[index] = nullptr;
    // Asked at the next hand-out: dropped when its copy is gone, parked while the copy lives on.
    Unpark(index);
}

PoolSlot::~PoolSlot() {
    if (tracker)
        tracker->Forget(index);
}

void PoolSlot::OnEnable() {
    if (tracker)
        tracker->WentLive(index);
}

void PoolSlot::OnDisable() {
    // The copy's own flag tells a give-back from a parent being deactivated.
    if (tracker)
        tracker->StoppedLive(index, !gameObject().activeSelf());
}

void PoolSlot::OnDestroy() {
    if (tracker)
        tracker->Gone(index);
}

} // namespace Quellhorn::Core::Pool
