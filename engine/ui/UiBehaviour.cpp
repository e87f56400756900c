/*
 * Finds the object's RectTransform and keeps the pointer only while RectTransform::madeCount stays
 * the same, so a changed count forces a fresh lookup before the pointer is followed.
 */
#include "engine/ui/UiBehaviour.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Quellhorn::Engine {

RectTransform& UiBehaviour::rectTransform() {
    if (!cachedRect || rectFoundAt != RectTransform::madeCount()) {
        RectTransform* found = gameObject().GetComponent<RectTransform>();
        cachedRect = found ? found : &gameObject().AddComponent<RectTransform>();
        // Read after the lookup, since AddComponent may itself move the count and an earlier
        // reading would miss the cache next time.
        rectFoundAt = RectTransform::madeCount();
    }
    return *cachedRect;
}

const RectTransform& UiBehaviour::rectTransform() const {
    return const_cast<UiBehaviour*>(this)->rectTransform();
}

RectTransform* UiBehaviour::existingRect() const {
    if (cachedRect && rectFoundAt == RectTransform::madeCount())
        return cachedRect;
    return gameObject().GetComponent<RectTransform>();
}

Canvas* UiBehaviour::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

} // namespace Quellhorn::Engine
