#pragma once

#include "engine/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quellhorn::Core {

// One kind of prop scattered over a stage's tiles: the template that builds it, how many may stand
// on one tile and the chance of each.
struct StagePropData {
    // The name of the prop's template.
    std::string prop;
    // The most props of this kind on one tile; at least 1.
    int32_t maxAmount = 1;
    // The chance of each prop, per cent (0 to 100).
    float chance = 0;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("prop", prop);
        visitor.Field("maxAmount", maxAmount, Engine::Limit::CountFromOne);
        visitor.Field("chance", chance, Engine::Limit::Percent);
    }
};

// The look of a stage's ground: the tile templates it is laid with, the border tiles of the
// bounded fields, the margins of the playable area and the props strewn on it. Templates are named
// here and built by the stage field; one record serves every stage that shares the look.
struct StageFieldData {
    // The single tile template of older records; used when `chunks` is empty.
    std::string chunk;
    // The tile templates.
    std::vector<std::string> chunks;
    // The side templates of the bounded fields; each may be empty.
    std::string top, bottom, left, right;
    // The corner templates of the bounded fields; each may be empty.
    std::string topRight, topLeft, bottomRight, bottomLeft;
    // How far the playable area reaches past the reference tile, world units.
    float leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    // The props, in order.
    std::vector<StagePropData> propChances;

    // The tile templates to build from: `chunks`, or the older single template when it is empty.
    std::vector<std::string> GetChunks() const {
        return chunks.empty() ? std::vector<std::string>{chunk} : chunks;
    }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("chunk", chunk);
        visitor.Field("chunks", chunks);
        visitor.Field("top", top);
        visitor.Field("bottom", bottom);
        visitor.Field("left", left);
        visitor.Field("right", right);
        visitor.Field("topRight", topRight);
        visitor.Field("topLeft", topLeft);
        visitor.Field("bottomRight", bottomRight);
        visitor.Field("bottomLeft", bottomLeft);
        visitor.Field("leftMargin", leftMargin);
        visitor.Field("rightMargin", rightMargin);
        visitor.Field("topMargin", topMargin);
        visitor.Field("bottomMargin", bottomMargin);
        visitor.Field("propChances", propChances);
    }
};

} // namespace Quellhorn::Core
