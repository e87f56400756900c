#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"

namespace Quellhorn::Engine {

void RectMask::OnEnable() {
    rectTransform().mask = this;
}

void RectMask::OnDisable() {
    if (rectTransform().mask == this)
        rectTransform().mask = nullptr;
}

} // namespace Quellhorn::Engine
