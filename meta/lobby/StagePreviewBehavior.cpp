/*
 * Turns a stage index into sprites and sizes for the card's images. The start takes the stage
 * record from the save manager, subscribes `Show` to its selection event and calls it once for the
 * present selection; the destroy unsubscribes. `Show` matches the stage's chunk and prop names
 * against the field templates by name, then fills the ground and the prop images.
 */
#include "meta/lobby/StagePreviewBehavior.h"

#include "core/save/ISaveManager.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "run/shell/GameController.h"
#include "run/stage/StageSave.h"
#include "run/stage/StagesDatabase.h"

#include <string>

namespace Quellhorn::Meta::Lobby {

void StagePreviewBehavior::OnStart() {
    if (Core::Save::ISaveManager* saves = Core::GameController::SaveManager())
        save = saves->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    // Without a record nothing is subscribed or drawn, and `save` stays null, which the destroy
    // checks.
    if (!save)
        return;
    save->onSelectedStageChanged.Add(this, &StagePreviewBehavior::Show);
    Show(save->SelectedStageId());
}

void StagePreviewBehavior::OnDestroy() {
    if (save)
        save->onSelectedStageChanged.Remove(this, &StagePreviewBehavior::Show);
}

void StagePreviewBehavior::Show(int32_t index) {
    const Core::StageData* stage = stagesDatabase ? stagesDatabase->GetStage(index) : nullptr;
    if (!stage)
        return;
    Engine::SpriteLibrary::LoadDefaultSheet();
    const Core::StageFieldData& field = stage->StageFieldData();

    if (Engine::UiImage* image = ground.Get()) {
        // The first tile the field lays, at the field's own size; the stage's icon without one.
        const Engine::Sprite* tile = Engine::SpriteLibrary::Find(stage->Icon());
        float tileSize = 0;
        const std::vector<std::string> chunks = field.GetChunks();
        // Only the first chunk's name counts. The loop has no break, so of several templates with
        // that name the last wins.
        for (const Core::StageTileTemplateData& data : fieldTemplates.tiles)
            if (!chunks.empty() && data.name == chunks.front()) {
                tile = Engine::SpriteLibrary::Find(data.sprite);
                tileSize = data.size.x;
            }
        image->SetSprite(tile);
        image->SetType(Engine::ImageType::Tiled);
        // Makes one tile as wide on the canvas as in the field: a sprite 220 pixels wide for a
        // tile 1 unit wide, at 110 canvas units per unit, gives 220 / (1 * 110) = 2. With the icon
        // `tileSize` stays 0 and the multiplier is left as it was.
        if (tile && tileSize > 0 && unitsPerWorldUnit > 0)
            image->SetPixelsPerUnitMultiplier(tile->pixelSize().x / (tileSize * unitsPerWorldUnit));
    }

    std::vector<const Engine::Sprite*> propSprites;
    if (stage->SpawnProp())
        for (const Core::StagePropData& chance : field.propChances)
            for (const Core::StagePropTemplateData& data : fieldTemplates.props)
                if (data.name == chance.prop)
                    if (const Engine::Sprite* sprite = Engine::SpriteLibrary::Find(data.sprite))
                        propSprites.push_back(sprite);
    for (size_t i = 0; i < props.size(); ++i) {
        Engine::UiImage* image = props[i].Get();
        if (!image)
            continue;
        const bool shown = !propSprites.empty();
        image->gameObject().SetActive(shown);
        if (!shown)
            continue;
        // Wraps round when images outnumber sprites: 2 sprites over 5 images give 0, 1, 0, 1, 0.
        // The skip above keeps the divisor from being zero.
        const Engine::Sprite* sprite = propSprites[i % propSprites.size()];
        image->SetSprite(sprite);
        image->rectTransform().SetSizeDelta(sprite->size() * unitsPerWorldUnit);
    }
}

} // namespace Quellhorn::Meta::Lobby
