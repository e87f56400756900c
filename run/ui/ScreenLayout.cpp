/*
 * Creates the basic pieces of a screen in code, each on a new object except the panel image, which
 * is added to a rectangle the caller already has. `CenteredLabel` builds on `Centered`, so labels
 * and plain rectangles are placed by the same rule. The references returned let the caller adjust
 * a piece further.
 */
#include "run/ui/ScreenLayout.h"

#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace Quellhorn::Core::UI {

Engine::RectTransform& ScreenCanvas(const char* name) {
    Engine::RectTransform& root = Engine::RectTransform::Create(name);
    auto& scaler = root.gameObject().AddComponent<Engine::CanvasScaler>();
    scaler.SetUiScaleMode(Engine::ScaleMode::ScaleWithScreenSize);
    // In a 1920 by 1080 window the scale is the smaller of 1.78 and 0.56, which makes the canvas
    // about 3413 by 1920 units.
    scaler.SetReferenceResolution(REFERENCE_RESOLUTION);
    // The whole reference rectangle fits in every window: a wide window adds room at the sides,
    // a tall one above and below, and what sits at the edges follows them.
    scaler.SetScreenMatchMode(Engine::ScreenMatchMode::Expand);
    return root;
}

Engine::RectTransform& Centered(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                                Engine::Vector2 offset) {
    Engine::RectTransform& rect = Engine::RectTransform::Create(name, parent);
    // With both anchors on one point the size delta is the whole size, and the middle pivot makes
    // `offset` run from centre to centre: {0, -300} lies 300 units below the parent's centre.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return rect;
}

Engine::Label& CenteredLabel(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                             Engine::Vector2 offset, float fontSize) {
    auto& label = Centered(name, parent, size, offset).gameObject().AddComponent<Engine::Label>();
    label.SetFontSize(fontSize);
    label.SetAlignment(Engine::LabelAlignment::Center);
    label.SetColor(Engine::Color::White());
    label.SetRaycastTarget(false);
    return label;
}

Engine::UiImage& AddPanelImage(Engine::RectTransform& rect, Engine::Color color) {
    // Loaded ahead of the lookup of "panel", so callers need not load the sheet first.
    Engine::SpriteLibrary::LoadDefaultSheet();
    auto& image = rect.gameObject().AddComponent<Engine::UiImage>();
    image.SetSprite(Engine::SpriteLibrary::Find("panel"));
    image.SetType(Engine::ImageType::Sliced);
    image.SetColor(color);
    return image;
}

} // namespace Quellhorn::Core::UI
