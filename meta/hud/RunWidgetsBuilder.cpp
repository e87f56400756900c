/*
 * Builds the run's widgets under a given bar: two labels stacked at its left and a row of relic
 * slots at its right, all hanging below its bottom edge. Each widget gets its objects first, then
 * a behaviour wired to them, which from then on fills in the content by itself. The relic slots
 * are also painted once before the build returns.
 */
#include "meta/hud/RunWidgetsBuilder.h"

#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "meta/hud/ComboHudBehavior.h"
#include "meta/hud/DifficultyBadgeHudBehavior.h"
#include "meta/hud/RelicHudBehavior.h"
#include "meta/relics/RelicsManager.h"

namespace Quellhorn::Meta::Hud {

namespace {

const Engine::Color BADGE_TEXT = Engine::Color::FromBytes(255, 210, 63);
const Engine::Color COMBO_TEXT = Engine::Color::FromBytes(120, 220, 255);
constexpr float SLOT_SIZE = 84;
constexpr float SLOT_STEP = 150;

// A label hanging from `top`'s bottom edge: anchored at (anchorX, 0), its pivot on the same side.
Engine::Label& HangingLabel(const char* name, Engine::RectTransform& top, float anchorX,
                            Engine::Vector2 offset, Engine::Vector2 size, float fontSize,
                            Engine::LabelAlignment alignment) {
    Engine::RectTransform& rect = Engine::RectTransform::Create(name, top);
    rect.SetAnchors({anchorX, 0}, {anchorX, 0});
    // The top edge sits on the bar's bottom edge, so a negative y offset moves the label down, and
    // anchorX 0 keeps x counted from the left.
    rect.SetPivot({anchorX, 1});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    auto& label = rect.gameObject().AddComponent<Engine::Label>();
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(Engine::Color::White());
    // Keeps the label out of the hit targets the layout walk collects, so it cannot block what
    // lies beneath.
    label.SetRaycastTarget(false);
    return label;
}

} // namespace

void BuildRunWidgets(Engine::RectTransform& top) {
    Engine::Label& badge =
        HangingLabel("Difficulty Badge", top, 0, {40, -20}, {600, 60}, 44, Engine::LabelAlignment::Left);
    badge.SetColor(BADGE_TEXT);
    badge.gameObject().AddComponent<DifficultyBadgeHudBehavior>().badgeLabel = &badge;

    // The badge takes 20 to 80 below the bar, so starting at 85 leaves a gap of 5.
    Engine::Label& combo =
        HangingLabel("Combo Count", top, 0, {40, -85}, {600, 60}, 44, Engine::LabelAlignment::Left);
    combo.SetColor(COMBO_TEXT);
    combo.gameObject().AddComponent<ComboHudBehavior>().comboLabel = &combo;

    Engine::RectTransform& slots = Engine::RectTransform::Create("Relic Slots", top);
    slots.SetAnchors({1, 0}, {1, 0});
    slots.SetPivot({1, 1});
    // With no size, the middle anchors of the children all fall on this one point, and their
    // positions count left and down from it.
    slots.SetSizeDelta({0, 0});
    slots.SetAnchoredPosition({-40, -20});
    auto& relics = slots.gameObject().AddComponent<RelicHudBehavior>();
    relics.emptySlotSprite = Engine::SpriteLibrary::Find("panel");
    for (int i = 0; i < Relics::RelicsManager::MaxRelicSlots; ++i) {
        // Counts back from the right: the last slot's centre is at -42, half a slot in, the one
        // before at -192, so the lowest index is leftmost.
        const float x =
            -SLOT_SIZE / 2 - SLOT_STEP * static_cast<float>(Relics::RelicsManager::MaxRelicSlots - 1 - i);
        Engine::RectTransform& slot = Engine::RectTransform::Create("Relic Slot", slots);
        slot.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        slot.SetSizeDelta({SLOT_SIZE, SLOT_SIZE});
        slot.SetAnchoredPosition({x, -SLOT_SIZE / 2});
        auto& icon = slot.gameObject().AddComponent<Engine::UiImage>();
        icon.SetRaycastTarget(false);
        // The icon and its name are added in the same turn, which keeps both lists in step: the
        // refresh pairs them by index.
        relics.slotIcons.emplace_back(&icon);
        Engine::RectTransform& nameRect = Engine::RectTransform::Create("Relic Name", slots);
        nameRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // As wide as the step between slots, so neighbouring names meet without overlapping.
        nameRect.SetSizeDelta({SLOT_STEP, 40});
        // The centre lies at -108, so a height of 40 spans -88 to -128, just under the icon's
        // bottom at -84.
        nameRect.SetAnchoredPosition({x, -SLOT_SIZE - 24});
        auto& name = nameRect.gameObject().AddComponent<Engine::Label>();
        name.SetFontSize(24);
        name.SetAutoSize(true);
        name.SetAutoSizeRange(14, 24);
        name.SetAlignment(Engine::LabelAlignment::Center);
        name.SetColor(Engine::Color::White());
        name.SetRaycastTarget(false);
        relics.slotLabels.emplace_back(&name);
    }
    // Must follow the loop, since it paints only the slots already in the lists.
    relics.Refresh();
}

} // namespace Quellhorn::Meta::Hud
