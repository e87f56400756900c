#include "run/ui/TextIndicatorBehavior.h"

#include "engine/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace Quellhorn::Core::UI {

void TextIndicatorBehavior::SetText(const std::string& text) {
    if (Engine::Label* label = textComponent.Get())
        label->SetText(text);
}

void TextIndicatorBehavior::SetAnchors(Engine::Vector2 viewportPosition) {
    if (Engine::RectTransform* rect = rectTransform.Get())
        rect->SetAnchors(viewportPosition, viewportPosition);
}

void TextIndicatorBehavior::SetPosition(Engine::Vector2 position) {
    if (Engine::RectTransform* rect = rectTransform.Get())
        rect->SetAnchoredPosition(position);
}

void TextIndicatorBehavior::SetScale(float scale) {
    transform().SetLocalScale({scale, scale, scale});
}

void TextIndicatorBehavior::SetAnimationParameters(const ScalePosition& parameters) {
    SetScale(parameters[0]);
    SetAnchors({parameters[2], parameters[3]});
    SetPosition({0, parameters[1]});
}

} // namespace Quellhorn::Core::UI
