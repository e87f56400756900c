/*
 * Turns the records for tiles, border pieces and props into engine templates, each a name paired
 * with a function that fits out the root object it is given. RegisterDefault reads the data file
 * and hands the record to Register, which checks the area of tiles and border pieces before
 * registering them. Tiles and border pieces share one sprite builder, but only tiles also become
 * stage chunks.
 */
#include "run/field/StageFieldTemplates.h"

#include "engine/DataRecords.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "run/field/PropBehavior.h"
#include "run/field/StageChunkBehavior.h"

#include <string>

namespace Quellhorn::Core {

namespace {

Engine::SpriteRenderer& BuildTiledSprite(const StageTileTemplateData& tile, Engine::GameObject& root) {
    // Loaded before SetSprite, which picks the sprite by name.
    Engine::SpriteLibrary::LoadDefaultSheet();
    auto& renderer = root.AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(tile.sprite);
    renderer.SetDrawMode(Engine::SpriteDrawMode::Tiled);
    // In tiled mode the sprite repeats to fill this size. For a tile it is also the size
    // StageChunkBehavior reads back for its bounds.
    renderer.SetSize(tile.size);
    renderer.SetSortingOrder(tile.sortingOrder);
    return renderer;
}

void BuildTile(const StageTileTemplateData& tile, Engine::GameObject& root) {
    // The chunk takes its size from this renderer; without the link its bounds would shrink to a
    // point.
    root.AddComponent<StageChunkBehavior>().sprite = &BuildTiledSprite(tile, root);
}

// False (logged with file and key) when a tile-shaped record has no area.
bool HasArea(const StageTileTemplateData& tile, std::string_view file, const char* list, size_t index) {
    // Both sides must pass, so 4 by 0 is refused; a NaN fails the comparison too.
    if (tile.size.x > 0 && tile.size.y > 0)
        return true;
    Engine::Log::Error("{}: {}[{}].size: a tile must be wider and taller than 0; '{}' is not made", file,
                       list, index, tile.name);
    return false;
}

void BuildProp(const StagePropTemplateData& prop, Engine::GameObject& root) {
    Engine::SpriteLibrary::LoadDefaultSheet();
    auto& renderer = root.AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(prop.sprite);
    renderer.SetSortingOrder(prop.sortingOrder);
    auto& behavior = root.AddComponent<PropBehavior>();
    // The prop gets its renderer and its dissolve settings here, as nothing else in the builder
    // links them.
    behavior.spriteRenderer = &renderer;
    behavior.dissolveSettings = prop.dissolveSettings;
}

} // namespace

int StageFieldTemplates::Register(const StageFieldTemplates& record, std::string_view file) {
    int refused = 0;
    for (size_t i = 0; i < record.tiles.size(); ++i) {
        const StageTileTemplateData& tile = record.tiles[i];
        if (!HasArea(tile, file, "tiles", i)) {
            ++refused;
            continue;
        }
        // The record is captured by value: RegisterDefault's copy is a local that is gone once it
        // returns, and a reference would dangle when the template is built later.
        Engine::Template::Register(tile.name, [tile](Engine::GameObject& root) { BuildTile(tile, root); });
    }
    for (size_t i = 0; i < record.borders.size(); ++i) {
        const StageTileTemplateData& piece = record.borders[i];
        if (!HasArea(piece, file, "borders", i)) {
            ++refused;
            continue;
        }
        // Border pieces get the sprite alone, with no chunk component, so they have no bounds or
        // lists of their own.
        Engine::Template::Register(piece.name,
                                   [piece](Engine::GameObject& root) { BuildTiledSprite(piece, root); });
    }
    // Props carry no size to check, so they never add to the refused count.
    for (const StagePropTemplateData& prop : record.props)
        Engine::Template::Register(prop.name, [prop](Engine::GameObject& root) { BuildProp(prop, root); });
    return refused;
}

} // namespace Quellhorn::Core

namespace Quellhorn::Core {

int StageFieldTemplates::RegisterDefault() {
    StageFieldTemplates record;
    Engine::DataRecords::Load(FILE, record);
    return Register(record, FILE);
}

} // namespace Quellhorn::Core
