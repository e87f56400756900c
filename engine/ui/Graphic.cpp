#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace Quellhorn::Engine {

void Graphic::OnEnable() {
    rectTransform().graphic = this;
}

void Graphic::OnDisable() {
    if (RectTransform* rect = existingRect(); rect && rect->graphic == this)
        rect->graphic = nullptr;
}

} // namespace Quellhorn::Engine
