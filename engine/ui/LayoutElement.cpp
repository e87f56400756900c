/*
 * Registers an enabled element with its RectTransform, and on disabling withdraws it unless
 * another has taken its place.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/RectTransform.h"

namespace Quellhorn::Engine {

void LayoutElement::OnEnable() {
    rectTransform().layoutElement = this;
}

void LayoutElement::OnDisable() {
    if (RectTransform* rect = existingRect(); rect && rect->layoutElement == this)
        rect->layoutElement = nullptr;
}

} // namespace Quellhorn::Engine
