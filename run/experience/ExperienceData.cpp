/*
 * Loads the table of points per level and answers lookups in it. Load reads the file and lets
 * Validate decide whether the rows stay; a refused table is emptied, which GetXP turns into an
 * infinite need. ApplyFillRule is not part of that path, so the stored points are used as they
 * are.
 */
#include "run/experience/ExperienceData.h"

#include "engine/DataRecords.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quellhorn::Core {

float ExperienceData::GetXP(int level) const {
    if (levels.empty())
        return std::numeric_limits<float>::infinity();
    const int index = std::clamp(level, 0, Count() - 1);
    return levels[static_cast<size_t>(index)].xp;
}

void ExperienceData::ApplyFillRule() {
    if (levels.empty())
        return;
    float lastPositive = levels[0].multiplier;
    // Runs front to back, as each row builds on the new value before it: first xp 5 and
    // multipliers 1, 2, 0 give 5, 10, 20.
    for (size_t i = 1; i < levels.size(); ++i) {
        if (levels[i].multiplier > 0)
            lastPositive = levels[i].multiplier;
        levels[i].xp = levels[i - 1].xp * lastPositive;
    }
}

bool ExperienceData::Validate(std::string_view file) const {
    if (levels.empty()) {
        Engine::Log::Error("{}: levels: the experience table has no rows; no level can be gained", file);
        return false;
    }
    bool valid = true;
    for (size_t i = 0; i < levels.size(); ++i) {
        // The negated test also catches NaN, which compares false with everything.
        if (!(levels[i].xp > 0) || !std::isfinite(levels[i].xp)) {
            Engine::Log::Error("{}: levels[{}].xp: a level must need more than 0 points (has {})", file, i,
                               levels[i].xp);
            valid = false;
        }
    }
    return valid;
}

ExperienceData ExperienceData::Load(std::string_view file) {
    ExperienceData data;
    Engine::DataRecords::Load(file, data);
    if (!data.Validate(file)) {
        Engine::Log::Error("{}: the experience table is refused", file);
        data.levels.clear();
    }
    return data;
}

} // namespace Quellhorn::Core
