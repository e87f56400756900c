#pragma once

#include <string>

namespace Quellhorn::Core::UI {

// The run summary the result screens show: what the "Stage" record says of the run just ended
// (kills and time). It reads the record at the moment it is asked, so a summary built after the
// run's end shows the run's final numbers.
class RunResultsFormatter {
public:
    // The summary of the run that ended, in victory or defeat; empty without a save service.
    static std::string BuildSummary(bool victory);
    // Whole seconds as "mm:ss"; minutes have at least two digits and may have more; a negative
    // time reads 00:00.
    static std::string FormatTime(float seconds);
};

} // namespace Quellhorn::Core::UI
