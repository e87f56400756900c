#pragma once

#include "core/easing/EasingCurve.h"
#include "engine/Json.h"
#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core {

// How a prop fades away when a boss arena clears the ground under it.
struct DissolveSettings {
    // Seconds of game time the dissolve takes.
    float duration = 0.5f;
    // The shape of the dissolve amount over the tween's progress (0 to 1).
    Easing::EasingCurve dissolveCurve;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("duration", duration, Engine::Limit::Seconds);
        visitor.Field("dissolveCurve", dissolveCurve);
    }
};

// One tile template of the stage looks: a sprite repeated over a rectangle of `size`.
struct StageTileTemplateData {
    // The template's name, as the stage records list it.
    std::string name;
    // The sprite repeated over the tile.
    std::string sprite;
    // The tile's width and height, world units; both above 0.
    Engine::Vector2 size{4, 4};
    // The order within the default sorting layer; tiles lie under everything.
    int32_t sortingOrder = -1000;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("name", name);
        visitor.Field("sprite", sprite);
        visitor.Field("size", size);
        visitor.Field("sortingOrder", sortingOrder);
    }
};

// One prop template of the stage looks: a sprite that stands on the tiles and can dissolve.
struct StagePropTemplateData {
    // The template's name, as the stage records list it.
    std::string name;
    // The prop's sprite, drawn at its own size.
    std::string sprite;
    // The order within the default sorting layer; above the tiles.
    int32_t sortingOrder = -900;
    // How the prop dissolves.
    DissolveSettings dissolveSettings;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("name", name);
        visitor.Field("sprite", sprite);
        visitor.Field("sortingOrder", sortingOrder);
        visitor.Field("dissolveSettings", dissolveSettings);
    }
};

// The tile and prop templates of every stage look, read from `FILE` in the data folder and
// registered as engine templates at every engine start (by the stage field manager's start-up
// hook, so every program that can lay a field has them). A tile without an area would lay its
// neighbours on top of itself for ever, so a tile whose width or height is not above 0 is
// reported with its file and key and not registered; a stage that names it is then refused.
struct StageFieldTemplates {
    // The record's file, relative to the data folder.
    static constexpr std::string_view FILE = "stage_field.json";

    // The tile templates.
    std::vector<StageTileTemplateData> tiles;
    // The prop templates.
    std::vector<StagePropTemplateData> props;
    // The wall and corner pieces of the bounded fields: plain sprites of a tile's shape.
    std::vector<StageTileTemplateData> borders;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("tiles", tiles);
        visitor.Field("props", props);
        visitor.Field("borders", borders);
    }

    // Registers every valid template of `record`, read from `file` (named in the messages);
    // returns the number of templates refused.
    static int Register(const StageFieldTemplates& record, std::string_view file);
    // Reads `FILE` from the data folder and registers its templates; the number refused.
    static int RegisterDefault();
};

} // namespace Quellhorn::Core
