#pragma once

#include <cstdint>
#include <string_view>

namespace Quellhorn::Meta::Session {

// The three kinds of run; stored as integers, and shown by name.
enum class RunMode : int32_t {
    Campaign = 0,
    DailyChallenge = 1,
    Endless = 2,
};

// The mode's name as the summaries show it ("Campaign", "DailyChallenge", "Endless"), or the
// value as decimal text for a value outside the enumeration.
std::string RunModeName(RunMode mode);

} // namespace Quellhorn::Meta::Session
