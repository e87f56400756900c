/*
 * Lays out an icon and a number side by side as one group. Creation measures the gap between them
 * as designed, and each new amount resizes the label to its text and places both again with that
 * gap. OnCreate must therefore run before the first SetAmount, which moves the elements it
 * measures.
 */
#include "core/ui/ScalingLabelBehavior.h"

#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

#include <string>

namespace Quellhorn::Core::UI {

void ScalingLabelBehavior::OnCreate() {
    Engine::Label* text = label.Get();
    Engine::UiImage* picture = icon.Get();
    if (!text || !picture)
        return;
    const Engine::RectTransform& textRect = text->rectTransform();
    const Engine::RectTransform& iconRect = picture->rectTransform();
    // The label's left edge minus the icon's right edge, taking positions as centres. A label 40
    // wide at 40 and an icon 20 wide at 0 give 40 - 20 - 0 - 10 = 10.
    spacing = textRect.anchoredPosition().x - textRect.size().x / 2 - iconRect.anchoredPosition().x -
              iconRect.size().x / 2;
}

void ScalingLabelBehavior::SetAmount(int amount) {
    if (Engine::Label* text = label.Get())
        text->SetText(std::to_string(amount));
    RecalculatePositions();
}

void ScalingLabelBehavior::SetIcon(const Engine::Sprite* sprite) {
    if (Engine::UiImage* picture = icon.Get())
        picture->SetSprite(sprite);
}

void ScalingLabelBehavior::RecalculatePositions() {
    Engine::Label* text = label.Get();
    Engine::UiImage* picture = icon.Get();
    if (!text || !picture)
        return;
    Engine::RectTransform& textRect = text->rectTransform();
    Engine::RectTransform& iconRect = picture->rectTransform();
    const float w = text->preferredWidth();
    textRect.SetSize({w, textRect.size().y});
    const float i = iconRect.size().x;
    const float s = spacing;

    float iconX = 0;
    float labelX = 0;
    // With w = 40, i = 20 and s = 10 the group is 70 wide. Left puts the centres at 10 and 50,
    // Center at -25 and 15, Right at -60 and -20, so the group spans 0 to 70, -35 to 35 and -70 to
    // 0.
    switch (aligment) {
    case AligmentType::Left:
        iconX = i / 2;
        labelX = w / 2 + i + s;
        break;
    case AligmentType::Center:
        iconX = i / 2 - (w + i + s) / 2;
        labelX = (w + i + s) / 2 - w / 2;
        break;
    case AligmentType::Right:
        iconX = -w - s - i / 2;
        labelX = -w / 2;
        break;
    default:
        return;
    }
    iconRect.SetAnchoredPosition({iconX, iconRect.anchoredPosition().y});
    textRect.SetAnchoredPosition({labelX, textRect.anchoredPosition().y});
}

} // namespace Quellhorn::Core::UI
