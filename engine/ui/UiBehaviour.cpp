#include "engine/ui/UiBehaviour.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Quellhorn::Engine {

RectTransform& UiBehaviour::rectTransform() {
    if (!cachedRect) {
        RectTransform* found = gameObject().GetComponent<RectTransform>();
        cachedRect = found ? found : &gameObject().AddComponent<RectTransform>();
    }
    return *cachedRect;
}

const RectTransform& UiBehaviour::rectTransform() const {
    return const_cast<UiBehaviour*>(this)->rectTransform();
}

RectTransform* UiBehaviour::existingRect() const {
    if (RectTransform* cached = cachedRect.Get())
        return cached;
    return gameObject().GetComponent<RectTransform>();
}

Canvas* UiBehaviour::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

} // namespace Quellhorn::Engine
