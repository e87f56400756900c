#pragma once

#include <cstdint>

namespace Quellhorn::Meta::Session {

// The talent points a boss's death awards: as many as the run's tier gives a boss, in every mode.
struct TalentPointUtility {
    // Adds the points of the run's tier to the talent record; the points added (0 without a run
    // session or talent record).
    static int32_t AwardBossKillPoints();
};

} // namespace Quellhorn::Meta::Session
