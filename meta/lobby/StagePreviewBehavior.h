#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "run/field/StageFieldTemplates.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class UiImage;
}

namespace Quellhorn::Core {
class StageSave;
class StagesDatabase;
} // namespace Quellhorn::Core

namespace Quellhorn::Meta::Lobby {

// The picture on the lobby's stage card: the selected stage's own ground, laid as the field lays
// it, with a few of its own props standing on it (none for a stage that spawns none). It follows
// the "Stage" record's selected stage from its start on.
class StagePreviewBehavior : public Engine::Component {
public:
    // Design-time: the stages, the field's tile and prop templates, the ground image (tiled) and
    // the prop images.
    std::shared_ptr<const Core::StagesDatabase> stagesDatabase;
    Core::StageFieldTemplates fieldTemplates;
    Engine::Ref<Engine::UiImage> ground;
    std::vector<Engine::Ref<Engine::UiImage>> props;
    // Design-time: canvas units per world unit of the field, for the ground's tiles and the props.
    float unitsPerWorldUnit = 110;

    // Shows the stage at `index`; an unknown index leaves the picture as it is.
    void Show(int32_t index);

    // Shows the selected stage and follows the record's changes.
    void OnStart() override;
    // Stops following the record.
    void OnDestroy() override;

private:
    std::shared_ptr<Core::StageSave> save;
};

} // namespace Quellhorn::Meta::Lobby
