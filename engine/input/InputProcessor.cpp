/*
 * Turns the text of a processor list into InputProcessor values and runs them over control
 * readings. ParseList cuts the text into entries, looks each name up in a table that gives the
 * kind and default parameters, then lets written arguments override those defaults. ApplyAll
 * passes a value through the parsed list, with Apply doing the arithmetic of one step. Parsing is
 * lenient: an unknown name is reported to the caller and the rest of the list still counts.
 */
#include "engine/input/InputProcessor.h"

#include "engine/input/ControlPath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Quellhorn::Engine {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The copy gives strtof the terminated string it needs, which a view does not promise. Text
// without a leading number, or one that reads as infinity or NaN, gives the fallback.
float Number(std::string_view text, float fallback) {
    std::string copy(Trim(text));
    char* end = nullptr;
    float value = std::strtof(copy.c_str(), &end);
    return end != copy.c_str() && std::isfinite(value) ? value : fallback;
}

// Anything but "false" or "0" counts as true, even empty text.
bool Flag(std::string_view text) {
    text = Trim(text);
    return !(SameName(text, "false") || text == "0");
}

// A dead zone remapped so the range [low, high] of the magnitude reads 0 to 1.
float Remap(float magnitude, float low, float high) {
    if (magnitude < low)
        return 0;
    // When high is not above low, the zone becomes a step at low, which also keeps a zero range
    // out of the division below.
    if (magnitude > high || high <= low)
        return 1;
    // With 0.125 and 0.925, a magnitude of 0.525 gives 0.4 / 0.8 = 0.5.
    return (magnitude - low) / (high - low);
}

} // namespace

std::vector<InputProcessor> InputProcessor::ParseList(std::string_view text,
                                                      std::vector<std::string>& unknown) {
    std::vector<InputProcessor> list;
    while (!Trim(text).empty()) {
        // Split at the first comma outside parentheses.
        size_t end = 0;
        // Depth is held at zero or above, so a stray ')' cannot stop later commas from splitting.
        int depth = 0;
        for (; end < text.size(); ++end) {
            if (text[end] == '(')
                ++depth;
            else if (text[end] == ')')
                depth = std::max(0, depth - 1);
            else if (text[end] == ',' && depth == 0)
                break;
        }
        std::string_view entry = Trim(text.substr(0, end));
        text = end < text.size() ? text.substr(end + 1) : std::string_view();
        if (entry.empty())
            continue;
        size_t open = entry.find('(');
        std::string_view name = Trim(entry.substr(0, open));
        std::string_view arguments;
        if (open != std::string_view::npos) {
            // Without a closing parenthesis, the rest of the entry is taken as arguments.
            size_t close = entry.rfind(')');
            arguments = entry.substr(
                open + 1,
                (close == std::string_view::npos || close < open ? entry.size() : close) - open - 1);
        }

        InputProcessor processor;
        struct Known {
            std::string_view name;
            Kind kind;
            float a, b;
        };
        constexpr Known known[] = {
            {"invert", Kind::Invert, 0, 0},
            {"invertVector2", Kind::InvertVector2, 0, 0},
            {"scale", Kind::Scale, 1, 0},
            {"scaleVector2", Kind::ScaleVector2, 1, 1},
            {"clamp", Kind::Clamp, 0, 0},
            {"normalize", Kind::Normalize, 0, 1},
            {"normalizeVector2", Kind::NormalizeVector2, 0, 0},
            {"axisDeadzone", Kind::AxisDeadzone, 0.125f, 0.925f},
            {"stickDeadzone", Kind::StickDeadzone, 0.125f, 0.925f},
        };
        bool found = false;
        for (const Known& k : known)
            if (SameName(k.name, name)) {
                processor.processorKind = k.kind;
                processor.a = k.a;
                processor.b = k.b;
                found = true;
            }
        if (!found) {
            unknown.emplace_back(name);
            continue;
        }
        while (!Trim(arguments).empty()) {
            size_t comma = arguments.find(',');
            std::string_view argument = arguments.substr(0, comma);
            arguments = comma == std::string_view::npos ? std::string_view() : arguments.substr(comma + 1);
            size_t equals = argument.find('=');
            if (equals == std::string_view::npos)
                continue;
            std::string_view key = Trim(argument.substr(0, equals));
            std::string_view value = argument.substr(equals + 1);
            // The parameter names share two slots. The slot's present value is the fallback, so
            // "scale(factor=abc)" stays at 1.
            if (SameName(key, "factor") || SameName(key, "min") || SameName(key, "x"))
                processor.a = Number(value, processor.a);
            else if (SameName(key, "max") || SameName(key, "y"))
                processor.b = Number(value, processor.b);
            else if (SameName(key, "invertX"))
                processor.flagX = Flag(value);
            else if (SameName(key, "invertY"))
                processor.flagY = Flag(value);
        }
        list.push_back(processor);
    }
    return list;
}

Vector2 InputProcessor::ApplyAll(const std::vector<InputProcessor>& list, Vector2 value, int dimension) {
    // Order matters: "scale(factor=2),clamp(min=0,max=1)" turns 0.75 into 1, while the reverse
    // order gives 1.5.
    for (const InputProcessor& processor : list)
        value = processor.Apply(value, dimension);
    return value;
}

Vector2 InputProcessor::Apply(Vector2 value, int dimension) const {
    switch (processorKind) {
    case Kind::Invert:
        return dimension == 1 ? Vector2{-value.x, 0} : -value;
    case Kind::InvertVector2:
        return {flagX ? -value.x : value.x, flagY ? -value.y : value.y};
    case Kind::Scale:
        return value * a;
    case Kind::ScaleVector2:
        return {value.x * a, value.y * b};
    case Kind::Clamp:
        // std::clamp needs a low bound that does not exceed the high one, so swapped limits are
        // put in order first.
        return {std::clamp(value.x, std::min(a, b), std::max(a, b)), dimension == 1 ? 0 : value.y};
    case Kind::Normalize: {
        // With min=2 and max=6, 3 becomes 0.25. Results are not clamped, so 8 becomes 1.5.
        float range = b - a;
        return {range != 0 ? (value.x - a) / range : 0, 0};
    }
    case Kind::NormalizeVector2:
        return value.Normalized();
    case Kind::AxisDeadzone: {
        float magnitude = Remap(std::abs(value.x), a, b);
        return {value.x < 0 ? -magnitude : magnitude, 0};
    }
    case Kind::StickDeadzone: {
        // The length is remapped, not each axis, so the direction is kept: with the default limits
        // (0.315, 0.42) has length 0.525, remaps to 0.5 and gives (0.3, 0.4).
        float length = value.Magnitude();
        float remapped = Remap(length, a, b);
        return remapped == 0 ? Vector2{} : value / length * remapped;
    }
    }
    return value;
}

} // namespace Quellhorn::Engine
