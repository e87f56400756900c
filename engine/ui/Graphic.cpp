#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace Quellhorn::Engine {

void Graphic::OnEnable() {
    rectTransform().graphic = this;
}

void Graphic::OnDisable() {
    if (rectTransform().graphic == this)
        rectTransform().graphic = nullptr;
}

} // namespace Quellhorn::Engine
