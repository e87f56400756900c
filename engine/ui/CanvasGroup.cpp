/*
 * Each enabled group stores itself in its object's rect, and EffectAt climbs from a transform
 * through its parents, folding every stored group into one effect.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Quellhorn::Engine {

void CanvasGroup::OnEnable() {
    rectTransform().group = this;
}

void CanvasGroup::OnDisable() {
    // If another group has taken the slot since, it must stay registered.
    if (RectTransform* rect = existingRect(); rect && rect->group == this)
        rect->group = nullptr;
}

CanvasGroup::Effect CanvasGroup::EffectAt(const Transform& from) {
    Effect effect;
    for (const Transform* at = &from; at; at = at->parent()) {
        const RectTransform* rect = at->gameObject().GetComponent<RectTransform>();
        const CanvasGroup* group = rect ? rect->group : nullptr;
        if (!group)
            continue;
        effect.alpha *= group->alpha();
        effect.interactable = effect.interactable && group->interactable();
        effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts();
        // This group's own values are already folded in, so only the groups above it are left out.
        if (group->ignoreParentGroups())
            break;
    }
    return effect;
}

} // namespace Quellhorn::Engine
