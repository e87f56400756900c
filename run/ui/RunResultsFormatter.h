#pragma once

#include <string>

namespace Quellhorn::Core::UI {

// The run summary the result screens show: the run's mode and tier, what the "Stage" record says
// of it (kills and time), its combos, and the daily score of a scored daily run or the loops of an
// endless one. It reads the records at the moment it is asked, so a summary built after the run's
// end shows the run's final numbers.
class RunResultsFormatter {
public:
    // The summary of the run that ended, in victory or defeat; empty without a save service or a
    // run session.
    static std::string BuildSummary(bool victory);
    // Whole seconds as "mm:ss"; minutes have at least two digits and may have more; a negative
    // time reads 00:00.
    static std::string FormatTime(float seconds);
};

} // namespace Quellhorn::Core::UI
