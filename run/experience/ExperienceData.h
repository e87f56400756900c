#pragma once

#include "engine/Json.h"

#include <string_view>
#include <vector>

namespace Quellhorn::Core {

// One row of the experience table: the points needed to leave that level, and the factor the
// designers' fill rule grows the previous row's points by.
struct ExperienceDataLevel {
    // The growth over the previous row; 0 or less repeats the last positive factor above.
    float multiplier = 1;
    // Experience points needed to leave this level; above 0.
    float xp = 5;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("multiplier", multiplier);
        visitor.Field("xp", xp);
    }
};

// The run's experience table, read from `FILE` in the data folder: how many points each level
// needs, levels past the end all needing the last row's. The stored points are what the
// designers' fill rule produced; the rule itself (`ApplyFillRule`) is the tool step that
// regenerates them after the factors or the first row's points change. A table without rows, or
// with a row that needs no points, would raise levels for ever, so such a file is refused at load
// with its key named, and the run then has an empty table, on which no level is ever gained.
struct ExperienceData {
    // The record's file, relative to the data folder.
    static constexpr std::string_view FILE = "experience.json";

    // The rows, level 0 first.
    std::vector<ExperienceDataLevel> levels;

    // The points needed to leave `level` (0-based): the row at min(level, count - 1); infinite
    // for an empty table, so that nothing levels up on it.
    float GetXP(int level) const;
    // The number of rows.
    int Count() const { return static_cast<int>(levels.size()); }
    // The designers' fill rule: from the second row on, xp = the previous row's xp times the
    // row's multiplier, a multiplier of 0 or less standing for the last positive one above it
    // (the first row's when there is none). The first row's xp is kept as it is.
    void ApplyFillRule();
    // True when the table can be played: at least one row, and every row needing more than 0
    // points; otherwise false, each fault logged with `file` and its key.
    bool Validate(std::string_view file) const;

    // Reads `file` from the data folder; a broken or refused table gives an empty one.
    static ExperienceData Load(std::string_view file = FILE);

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) { visitor.Field("levels", levels); }
};

} // namespace Quellhorn::Core
