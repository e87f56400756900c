/*
 * Enters the mask in its RectTransform's slot while enabled, and clears only its own entry.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"

namespace Quellhorn::Engine {

void RectMask::OnEnable() {
    rectTransform().mask = this;
}

void RectMask::OnDisable() {
    if (RectTransform* rect = existingRect(); rect && rect->mask == this)
        rect->mask = nullptr;
}

} // namespace Quellhorn::Engine
