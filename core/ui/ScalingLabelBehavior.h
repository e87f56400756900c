#pragma once

#include "core/ui/AligmentType.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Quellhorn::Engine {
class Label;
class Sprite;
class UiImage;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::UI {

// An amount with an icon beside it (coins, gems) that keeps the pair laid out as the number
// grows: the label is sized to its text and both are placed left-, centre- or right-aligned on
// the parent's anchor point, keeping the gap between icon and text that the design shows. Only
// the x of the two anchored positions (and the label's width) is ever changed. Currency
// indicators derive from it and override its steps.
class ScalingLabelBehavior : public Engine::Component {
public:
    // Design-time: the amount's text and the icon on its left.
    Engine::Ref<Engine::Label> label;
    Engine::Ref<Engine::UiImage> icon;
    // Design-time: how the pair sits on the anchor point.
    AligmentType aligment = AligmentType::Left;

    // Measures the designed gap between the icon's right edge and the label's left edge.
    void OnCreate() override;
    // Shows `amount` in decimal digits (a minus sign for negatives), then lays the pair out.
    virtual void SetAmount(int amount);
    // Shows `sprite` in the icon; positions are kept. Sprites live for the whole process.
    virtual void SetIcon(const Engine::Sprite* sprite);
    // Sizes the label to its text and places both by `aligment`.
    virtual void RecalculatePositions();

protected:
    // The gap between the icon's right edge and the label's left edge, in canvas units, as laid
    // out in the design; measured at creation.
    float spacing = 0;
};

} // namespace Quellhorn::Core::UI
