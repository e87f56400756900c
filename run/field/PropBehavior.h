#pragma once

#include "core/easing/IEasingCoroutine.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "run/field/StageFieldTemplates.h"

#include <memory>

namespace Quellhorn::Engine {
class SpriteRenderer;
}

namespace Quellhorn::Core {

// A prop standing on a tile of the stage field: a pooled sprite that a tile places and gives
// back with itself. It owns its dissolve, the one way a prop leaves its tile early (a boss arena
// clearing the ground): the renderer's dissolve amount runs from 0 to 1 in game time, after which
// the material values are reset and the prop goes back to its pool. The engine keeps material
// values per object, so no private copy of a material is needed for the effect.
class PropBehavior : public Engine::Component {
public:
    // The prop's sprite; set by its template, lives with the prop.
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    // How the prop dissolves; set by its template.
    DissolveSettings dissolveSettings;

    // Fades the prop out over `dissolveSettings.duration` + 0.02 s of game time, then resets its
    // material values and deactivates it (back to its pool).
    void Dissolve();

private:
    std::shared_ptr<Easing::IEasingCoroutine> dissolving;
};

} // namespace Quellhorn::Core
