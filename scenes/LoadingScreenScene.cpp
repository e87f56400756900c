/*
 * Assembles the loading screen on one canvas: a full-size backdrop, a progress bar and two text
 * labels. The visible bar is made first, and the behaviour component joins the canvas object
 * afterwards, receiving pointers to the slider and both labels. Nothing here advances the bar past
 * its starting value of 0.
 */
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "run/shell/LoadingScreenBehavior.h"
#include "run/ui/ScreenLayout.h"
#include "scenes/GameScenes.h"

namespace Quellhorn::Core {

void BuildLoadingScreenScene(Engine::Scene&) {
    Engine::RectTransform& root = UI::ScreenCanvas("Loading Canvas");
    auto& canvas = root.gameObject().AddComponent<Engine::Canvas>();
    // Over every screen of the scene being left or entered.
    canvas.SetSortingOrder(500);

    Engine::RectTransform& backdrop = Engine::RectTransform::Create("Background", root);
    backdrop.Stretch();
    auto& background = backdrop.gameObject().AddComponent<Engine::UiImage>();
    background.SetColor(Engine::Color::FromBytes(24, 20, 36));

    Engine::RectTransform& track = UI::Centered("Progress Bar", root, {800, 40}, {0, -120});
    auto& trackImage = track.gameObject().AddComponent<Engine::UiImage>();
    trackImage.SetColor(Engine::Color::FromBytes(60, 54, 80));
    Engine::RectTransform& fill = Engine::RectTransform::Create("Fill", track);
    // Stretched with no insets, the fill starts with the track's full 800 by 40 units as its room.
    fill.Stretch();
    auto& fillImage = fill.gameObject().AddComponent<Engine::UiImage>();
    fillImage.SetColor(Engine::Color::FromBytes(240, 196, 90));
    fillImage.SetRaycastTarget(false);
    auto& slider = track.gameObject().AddComponent<Engine::Slider>();
    slider.SetRange(0, 1);
    slider.SetFillRect(&fill);
    // The bar only shows progress; it takes no input.
    slider.SetInteractable(false);
    slider.SetValueWithoutNotify(0);

    auto& loading = root.gameObject().AddComponent<Quellhorn::UI::LoadingScreenBehavior>();
    loading.progressBar = &slider;
    // Offsets count upward from the canvas centre, so the status sits in the middle, the bar 120
    // units under it and the percentage another 100 below the bar.
    loading.statusLabel = &UI::CenteredLabel("Status", root, {900, 90}, {0, 0}, 56);
    loading.percentLabel = &UI::CenteredLabel("Percent", root, {900, 90}, {0, -220}, 44);
}

} // namespace Quellhorn::Core
