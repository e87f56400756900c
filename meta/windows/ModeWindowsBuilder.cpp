/*
 * Builds two pieces of lobby UI in code: the difficulty modal with its dimmed backdrop, and the
 * one-line preview of the daily modifiers. Each builder creates the rects and graphics first, then
 * hands pointers to the parts to the behaviour component, which holds the logic. No click handlers
 * are connected here; the modal only receives its buttons. The modal is returned hidden, while the
 * preview is filled once before it is returned.
 */
#include "meta/windows/ModeWindowsBuilder.h"

#include "core/input/HighlightableButtonUI.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "meta/windows/DailyModifierPreviewBehavior.h"
#include "meta/windows/DifficultyModalWindowBehavior.h"
#include "run/ui/ScreenLayout.h"

#include <array>

namespace Quellhorn::Meta::Windows {

namespace {

using Core::UI::AddPanelImage;
using Core::UI::Centered;
using Core::UI::CenteredLabel;

const Engine::Color DIMMING = Engine::Color::FromBytes(0, 0, 0, 170);
const Engine::Color PANEL = Engine::Color::FromBytes(60, 54, 80);
const Engine::Color BUTTON_FACE = Engine::Color::FromBytes(0x26, 0x46, 0x53);
const Engine::Color HARD_FACE = Engine::Color::FromBytes(0xe7, 0x6f, 0x51);
const Engine::Color PREVIEW_TEXT = Engine::Color::FromBytes(255, 210, 63);
// The panel is centred, so offsets inside it run from -520 to 520 vertically. The title, the four
// tier buttons, the preview text and the close button are stacked by hand in that span, so a
// change of one height means moving its neighbours too.
constexpr Engine::Vector2 PANEL_SIZE{860, 1040};
constexpr Engine::Vector2 TIER_BUTTON_SIZE{600, 110};

Engine::Button& MakeButton(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                           Engine::Vector2 offset, Engine::Color color, const char* text) {
    // The face is created before the button because the button needs it as its target graphic. The
    // label has the button's own size, so its text stays centred on the face.
    Engine::RectTransform& rect = Centered(name, parent, size, offset);
    Engine::UiImage& face = AddPanelImage(rect, color);
    auto& button = rect.gameObject().AddComponent<Engine::Button>();
    button.SetTargetGraphic(&face);
    rect.gameObject().AddComponent<Core::Input::HighlightableButtonUI>();
    CenteredLabel("Text", rect, size, {0, 0}, 52).SetText(text);
    return button;
}

} // namespace

DifficultyModalWindowBehavior& BuildDifficultyWindow(Engine::RectTransform& root) {
    Engine::RectTransform& rect = Engine::RectTransform::Create("Difficulty Window", root);
    rect.Stretch();
    rect.gameObject().AddComponent<Engine::UiImage>().SetColor(DIMMING);
    auto& window = rect.gameObject().AddComponent<DifficultyModalWindowBehavior>();
    window.canvasGroup = &rect.gameObject().AddComponent<Engine::CanvasGroup>();

    Engine::RectTransform& panel = Centered("Panel", rect, PANEL_SIZE, {0, 0});
    // The panel takes pointer hits itself, so a press between its buttons lands on the panel.
    AddPanelImage(panel, PANEL).SetRaycastTarget(true);
    CenteredLabel("Title", panel, {PANEL_SIZE.x - 80, 110}, {0, 430}, 72).SetText("Difficulty");
    // Tier buttons are 110 high and sit 130 apart, which leaves 20 units between them: y = 290,
    // 160, 30 and -100. The two harder tiers share the warmer face colour.
    window.easyButton = &MakeButton("Easy Button", panel, TIER_BUTTON_SIZE, {0, 290}, BUTTON_FACE, "Easy");
    window.normalButton =
        &MakeButton("Normal Button", panel, TIER_BUTTON_SIZE, {0, 160}, BUTTON_FACE, "Normal");
    window.hardButton = &MakeButton("Hard Button", panel, TIER_BUTTON_SIZE, {0, 30}, HARD_FACE, "Hard");
    window.nightmareButton =
        &MakeButton("Nightmare Button", panel, TIER_BUTTON_SIZE, {0, -100}, HARD_FACE, "Nightmare");
    Engine::Label& preview = CenteredLabel("Preview", panel, {PANEL_SIZE.x - 80, 200}, {0, -270}, 40);
    preview.SetWrapping(true);
    preview.SetColor(PREVIEW_TEXT);
    window.previewLabel = &preview;
    window.closeButton = &MakeButton("Close Button", panel, {300, 100}, {0, -440}, BUTTON_FACE, "Close");

    // The focus stays in the window: the lobby's buttons lie under the dimming.
    std::array<Engine::Button*, 5> chain{window.easyButton.Get(), window.normalButton.Get(),
                                         window.hardButton.Get(), window.nightmareButton.Get(),
                                         window.closeButton.Get()};
    // Both ends of the chain are open rather than wrapped: at i = 0 there is no move up, and at i
    // = 4 no move down. In between, Normal (i = 1) leads up to Easy and down to Hard. The chain
    // reads the window's button references, so they must all be assigned before this loop.
    for (size_t i = 0; i < chain.size(); ++i) {
        Engine::Navigation navigation;
        navigation.mode = Engine::NavigationMode::Explicit;
        navigation.selectOnUp = i > 0 ? chain[i - 1] : nullptr;
        navigation.selectOnDown = i + 1 < chain.size() ? chain[i + 1] : nullptr;
        chain[i]->SetNavigation(navigation);
    }
    rect.gameObject().SetActive(false);
    return window;
}

DailyModifierPreviewBehavior& BuildDailyModifierPreview(Engine::RectTransform& window) {
    Engine::Label& label = CenteredLabel("Daily Modifiers", window, {1000, 56}, {0, 690}, 36);
    label.SetColor(PREVIEW_TEXT);
    auto& preview = label.gameObject().AddComponent<DailyModifierPreviewBehavior>();
    // The component sits on the label's own object and needs the label before the first Refresh,
    // which puts the text in place.
    preview.modifiersLabel = &label;
    preview.Refresh();
    return preview;
}

} // namespace Quellhorn::Meta::Windows
