#include "run/ui/RunWindowsBuilder.h"

#include "core/input/HighlightableButtonUI.h"
#include "core/ui/ToggleBehavior.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "run/ui/PauseKeyBehavior.h"
#include "run/ui/PauseWindowBehavior.h"
#include "run/ui/ScreenLayout.h"
#include "run/ui/StageCompleteScreen.h"
#include "run/ui/StageFailedScreen.h"

namespace Quellhorn::Core::UI {

namespace {

// Above the run's own screens, below the loading screen and the focus arrows.
constexpr int WINDOWS_SORTING_ORDER = 200;
constexpr Engine::Vector2 PANEL_SIZE{860, 1180};
constexpr Engine::Vector2 BUTTON_SIZE{560, 130};
constexpr Engine::Vector2 SWITCH_SIZE{180, 130};

const Engine::Color DIMMING = Engine::Color::FromBytes(0, 0, 0, 170);
const Engine::Color BUTTON_FACE = Engine::Color::FromBytes(0x26, 0x46, 0x53);
// The lit lamp of a switch that is on.
const Engine::Color SWITCH_ON = Engine::Color::FromBytes(0x9b, 0xe5, 0x64);
// Titles and texts on the light panel.
const Engine::Color PANEL_TEXT = Engine::Color::FromBytes(0x26, 0x46, 0x53);

// A wrapping label with `text`.
Engine::Label& MakeLabel(const char* name, Engine::RectTransform& parent, Engine::Vector2 size,
                         Engine::Vector2 offset, float fontSize, const char* text) {
    Engine::Label& label = CenteredLabel(name, parent, size, offset, fontSize);
    label.SetWrapping(true);
    label.SetText(text);
    return label;
}

// A button face on the panel sprite that takes part in keyboard and gamepad focus.
Engine::Button& MakeFace(Engine::RectTransform& rect) {
    Engine::UiImage& face = AddPanelImage(rect, BUTTON_FACE);
    auto& button = rect.gameObject().AddComponent<Engine::Button>();
    button.SetTargetGraphic(&face);
    rect.gameObject().AddComponent<Input::HighlightableButtonUI>();
    return button;
}

// A button with a text on its face that takes part in keyboard and gamepad focus.
Engine::Button& MakeButton(const char* name, Engine::RectTransform& parent, Engine::Vector2 offset,
                           const char* text) {
    Engine::RectTransform& rect = Centered(name, parent, BUTTON_SIZE, offset);
    Engine::Button& button = MakeFace(rect);
    MakeLabel("Text", rect, BUTTON_SIZE, {0, 0}, 52, text);
    return button;
}

// A full-screen window, inactive: an image in `cover` that catches the pointer, the fading group
// and the centred panel with a title. Returns the panel.
Engine::RectTransform& MakeWindow(const char* name, Engine::RectTransform& root, const char* title,
                                  Engine::CanvasGroup*& group, Engine::Color cover = DIMMING) {
    Engine::RectTransform& window = Engine::RectTransform::Create(name, root);
    window.gameObject().SetActive(false);
    window.Stretch();
    window.gameObject().AddComponent<Engine::UiImage>().SetColor(cover);
    group = &window.gameObject().AddComponent<Engine::CanvasGroup>();
    Engine::RectTransform& panel = Centered("Panel", window, PANEL_SIZE, {0, 0});
    AddPanelImage(panel, Engine::Color::White());
    MakeLabel("Title", panel, {PANEL_SIZE.x - 80, 120}, {0, PANEL_SIZE.y / 2 - 110}, 80, title)
        .SetColor(PANEL_TEXT);
    return panel;
}

} // namespace

// An on/off switch: a button face with a lamp inside that shows a lit square when on and a dark
// bar when off, with its name under it.
ToggleBehavior& MakeSwitch(const char* name, Engine::RectTransform& parent, Engine::Vector2 offset,
                           const char* text) {
    Engine::RectTransform& rect = Centered(name, parent, SWITCH_SIZE, offset);
    Engine::Button& button = MakeFace(rect);
    auto& lamp =
        Centered("Lamp", rect, SWITCH_SIZE * 0.6f, {0, 0}).gameObject().AddComponent<Engine::UiImage>();
    lamp.SetType(Engine::ImageType::Sliced);
    lamp.SetColor(SWITCH_ON);
    lamp.SetRaycastTarget(false);
    Engine::Label& label =
        MakeLabel("Text", rect, {SWITCH_SIZE.x + 60, 60}, {0, -SWITCH_SIZE.y / 2 - 40}, 40, text);
    label.SetColor(PANEL_TEXT);
    auto& toggle = rect.gameObject().AddComponent<ToggleBehavior>();
    toggle.toggleImage = &lamp;
    toggle.onSprite = Engine::SpriteLibrary::Find("panel");
    toggle.offSprite = Engine::SpriteLibrary::Find("healthbar_background");
    toggle.toggleButton = &button;
    return toggle;
}

RunWindows BuildRunWindows() {
    Engine::RectTransform& root = ScreenCanvas("Run Windows");
    root.gameObject().AddComponent<Engine::Canvas>().SetSortingOrder(WINDOWS_SORTING_ORDER);

    RunWindows windows;
    Engine::CanvasGroup* group = nullptr;

    // The run screen dims the field behind the pause window, under the rows of owned abilities.
    Engine::RectTransform& pausePanel =
        MakeWindow("Pause Window", root, "Paused", group, Engine::Color::Clear());
    auto& pause = pausePanel.transform().parent()->gameObject().AddComponent<PauseWindowBehavior>();
    pause.canvasGroup = group;
    pause.soundToggle = &MakeSwitch("Sound", pausePanel, {-240, 220}, "Sound");
    pause.musicToggle = &MakeSwitch("Music", pausePanel, {0, 220}, "Music");
    pause.vibrationToggle = &MakeSwitch("Vibration", pausePanel, {240, 220}, "Vibration");
    pause.continueButton = &MakeButton("Continue", pausePanel, {0, -120}, "Continue");
    pause.exitButton = &MakeButton("Exit", pausePanel, {0, -300}, "Exit");
    windows.pauseWindow = &pause;

    Engine::RectTransform& completePanel = MakeWindow("Stage Complete Screen", root, "Stage Complete", group);
    Engine::GameObject& completeObject = completePanel.transform().parent()->gameObject();
    auto& complete = completeObject.AddComponent<StageCompleteScreen>();
    complete.canvasGroup = group;
    complete.statsText = &MakeLabel("Stats", completePanel, {PANEL_SIZE.x - 120, 300}, {0, 120}, 56, "");
    complete.statsText->SetColor(PANEL_TEXT);
    complete.button = &MakeButton("Continue", completePanel, {0, -300}, "Continue");
    windows.stageCompleteScreen = &complete;

    Engine::RectTransform& failedPanel = MakeWindow("Stage Failed Screen", root, "Stage Failed", group);
    auto& failed = failedPanel.transform().parent()->gameObject().AddComponent<StageFailedScreen>();
    failed.canvasGroup = group;
    failed.statsText = &MakeLabel("Stats", failedPanel, {PANEL_SIZE.x - 120, 200}, {0, 300}, 56, "");
    failed.statsText->SetColor(PANEL_TEXT);
    failed.reviveButton = &MakeButton("Revive", failedPanel, {0, 80}, "Revive");
    failed.freeReviveButton =
        &MakeButton("Free Revive", failedPanel, {0, -80}, StageFailedScreen::FREE_REVIVE_TEXT);
    failed.retryButton = &MakeButton("Retry", failedPanel, {0, -240}, "Retry");
    failed.exitButton = &MakeButton("Exit", failedPanel, {0, -400}, "Exit");
    windows.stageFailedScreen = &failed;

    auto& key = root.gameObject().AddComponent<PauseKeyBehavior>();
    key.pauseWindow = &pause;
    windows.pauseKey = &key;
    return windows;
}

} // namespace Quellhorn::Core::UI
