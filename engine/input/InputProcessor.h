#pragma once

#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {

// One value processor of a binding or action, as a document writes it: "scale(factor=2)",
// "invertVector2(invertY=false)", "stickDeadzone(min=0.2,max=0.9)", "normalize(min=0,max=1)",
// "clamp(min=0,max=1)", "axisDeadzone", "invert", "normalizeVector2", "scaleVector2(x=1,y=2)".
// Parameters left out take their usual defaults.
class InputProcessor {
public:
    enum class Kind : int {
        Invert = 0,
        InvertVector2 = 1,
        Scale = 2,
        ScaleVector2 = 3,
        Clamp = 4,
        Normalize = 5,
        NormalizeVector2 = 6,
        AxisDeadzone = 7,
        StickDeadzone = 8,
    };

    // Parses a comma-separated list. Unknown names are skipped and appended to `unknown`.
    static std::vector<InputProcessor> ParseList(std::string_view text, std::vector<std::string>& unknown);
    // Runs a list over a value; 1D values use x only.
    static Vector2 ApplyAll(const std::vector<InputProcessor>& list, Vector2 value, int dimension);

    // What the processor does, and doing it to one value.
    Kind kind() const { return processorKind; }
    Vector2 Apply(Vector2 value, int dimension) const;

private:
    Kind processorKind = Kind::Invert;
    float a = 0, b = 0;
    bool flagX = true, flagY = true;
};

} // namespace Quellhorn::Engine
