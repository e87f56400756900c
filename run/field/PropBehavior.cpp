/*
 * Plays a prop's dissolve as a tween on its sprite renderer and switches the prop off when the
 * tween ends.
 */
#include "run/field/PropBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Quellhorn::Core {

void PropBehavior::Dissolve() {
    Engine::SpriteRenderer* renderer = spriteRenderer.Get();
    // Without a renderer nothing is started and the prop stays active.
    if (!renderer)
        return;
    renderer->SetFloat(Engine::SpriteRenderer::dissolveId, 0);
    // The callback holds a Ref instead of `this`, because the prop may be destroyed before the
    // tween finishes; Get() then gives null and the callback does nothing.
    Engine::Ref<PropBehavior> self(this);
    dissolving = Easing::EasingExtensions::DoFloat(*renderer, Engine::SpriteRenderer::dissolveId, 1,
                                                   dissolveSettings.duration + 0.02f, 0);
    dissolving->SetEasingCurve(dissolveSettings.dissolveCurve)->SetOnFinish([self] {
        PropBehavior* prop = self.Get();
        if (!prop)
            return;
        if (Engine::SpriteRenderer* shown = prop->spriteRenderer.Get()) {
            shown->SetColor(Engine::SpriteRenderer::overlayId, Engine::Color::Clear());
            shown->SetFloat(Engine::SpriteRenderer::dissolveId, 0);
        }
        prop->gameObject().SetActive(false);
    });
}

} // namespace Quellhorn::Core
