#pragma once

#include "engine/Component.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quellhorn::Core::Pool {

class PoolSlot;

// A pool's record of which of its entries may be free, so that handing out finds the first free
// entry without walking every object in use. Every copy carries a `PoolSlot` that reports to it:
// a copy whose slot stops being live while the copy itself is inactive was given back; one that
// goes live is in use. The record only says where to look: the pool still asks the copy itself
// before handing it out. Entries it can't hear about (in use under an inactive parent, or whose
// slot is gone) are "parked" and asked again at every hand-out.
class PoolTracker {
public:
    static constexpr size_t None = static_cast<size_t>(-1);

    PoolTracker() = default;
    PoolTracker(const PoolTracker&) = delete;
    PoolTracker& operator=(const PoolTracker&) = delete;
    // Unhooks every slot: their later reports go nowhere.
    ~PoolTracker();

    // A new entry at the end of the list, free; `slot` reports for it.
    void Append(PoolSlot& slot);
    // Entry `index` has left the list; the later entries move down by one.
    void Erase(size_t index);
    // Every entry has left the list.
    void Clear();

    // The lowest entry that may be free (or gone), or `None`.
    size_t LowestCandidate();
    // Entry `index` turned out to be in use: it stops being a candidate, and is parked when its
    // slot can't report its return.
    void FoundInUse(size_t index);
    // The parked entries, in no order; `Unpark` the ones found free or gone.
    const std::vector<uint32_t>& Parked() const { return parked; }
    // Makes a parked entry a candidate again.
    void Unpark(size_t index);

private:
    friend class PoolSlot;
    void SetCandidate(size_t index);
    void ClearCandidate(size_t index);
    void Park(size_t index);
    void LeaveParked(size_t index);
    // Reports from the slots.
    void WentLive(size_t index);
    void StoppedLive(size_t index, bool copyInactive);
    void Gone(size_t index);
    void Forget(size_t index);

    std::vector<PoolSlot*> slots;     // by entry; null once the slot is destroyed
    std::vector<uint64_t> candidates; // one bit per entry
    size_t lowestWord = 0;            // no candidate lies below this word
    std::vector<uint8_t> isParked;    // by entry
    std::vector<uint32_t> parked;
};

// The component a pool adds to each copy it makes: it tells the pool's tracker when the copy
// goes live, stops being live and is destroyed. It has no other behaviour.
class PoolSlot : public Engine::Component {
public:
    ~PoolSlot() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PoolTracker;
    PoolTracker* tracker = nullptr;
    size_t index = 0;
};

} // namespace Quellhorn::Core::Pool
