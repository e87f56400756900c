#pragma once

namespace Quellhorn::Meta::Session {

// The stage-failed screen's retry: the same stage and mode again from the start.
struct RunRetryUtility {
    // Restarts time, resets the run fields of "Stage" (no attempt is counted), configures the same
    // mode again and loads the stage. A daily retry plays the day of the retry and is scored only
    // while no scored run of that day has been recorded.
    static void RetryCurrentRun();
};

} // namespace Quellhorn::Meta::Session
