/*
 * Keeps the rect's record of its graphic, and of whether that graphic takes hits, in step with
 * enabling and disabling.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace Quellhorn::Engine {

void Graphic::SetRaycastTarget(bool value) {
    // Stored even while disabled, because OnEnable passes it on.
    hitTarget = value;
    // Only an enabled graphic is its element's.
    if (!isActiveAndEnabled())
        return;
    if (RectTransform* rect = existingRect(); rect && rect->graphic == this)
        rect->SetGraphicHits(value);
}

void Graphic::OnEnable() {
    RectTransform& rect = rectTransform();
    rect.graphic = this;
    rect.SetGraphicHits(hitTarget);
}

void Graphic::OnDisable() {
    // A graphic that has since replaced this one keeps its entry and hits.
    if (RectTransform* rect = existingRect(); rect && rect->graphic == this) {
        rect->graphic = nullptr;
        rect->SetGraphicHits(false);
    }
}

} // namespace Quellhorn::Engine
