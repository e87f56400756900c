#pragma once

#include "engine/Json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core {

// One arena fence of the boss catalogue: its shape and size, the spacing of its links and the
// sprite each link shows. A fence template named `name` is registered from it, and a link
// template named `name` + " Link".
struct BossFenceTemplateData {
    std::string name;
    // "Circle" or "Rect".
    std::string shape = "Circle";
    // The ring's radius, or the rectangle's width and height, world units.
    float radius = 5;
    float width = 10;
    float height = 10;
    // World units between two links, above 0.
    float linkDistance = 1;
    std::string linkSprite;
    // Draw order of the links among the field's sprites.
    int32_t sortingOrder = -850;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The arena fences, read from `FILE` and registered as engine templates at every engine start.
// A fence of an unknown shape or a size or spacing that can't be laid out is refused with its
// file and key logged.
struct BossFenceTemplates {
    static constexpr std::string_view FILE = "boss_fences.json";

    std::vector<BossFenceTemplateData> fences;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
    // Registers the usable fences of `record`; returns how many.
    static int Register(const BossFenceTemplates& record, std::string_view file);
    // Reads `FILE` and registers its fences.
    static int RegisterDefault();
};

} // namespace Quellhorn::Core
