#include "engine/ui/LayoutElement.h"

#include "engine/ui/RectTransform.h"

namespace Quellhorn::Engine {

void LayoutElement::OnEnable() {
    rectTransform().layoutElement = this;
}

void LayoutElement::OnDisable() {
    if (rectTransform().layoutElement == this)
        rectTransform().layoutElement = nullptr;
}

} // namespace Quellhorn::Engine
