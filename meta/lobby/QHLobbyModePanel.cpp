/*
 * Builds a small panel of run-mode buttons inside the lobby window at start, dressed to match
 * buttons the lobby already has. The build finds the lobby, borrows sprites, colours and label
 * style from it, then creates one difficulty button above a row of three mode buttons. Clicks on
 * the row are handed to the lobby, which starts the run; the difficulty button changes the shared
 * selection that the endless start reads. The borrowed looks must be resolved before the first
 * button is created, since creation reads them.
 */
#include "meta/lobby/QHLobbyModePanel.h"

#include "core/save/ISaveManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "meta/records/DailyChallengeSave.h"
#include "meta/session/DifficultyTier.h"
#include "meta/session/GameSessionManager.h"
#include "meta/windows/DifficultyModalWindowBehavior.h"
#include "run/shell/GameController.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Meta::Lobby {

using Session::DifficultyTierExtensions;
using Session::QHDifficultySelection;

namespace {

constexpr float SLICE_MULTIPLIER = 1.85f;
constexpr float LABEL_INSET_X = 6;
constexpr float LABEL_INSET_Y = 2;
constexpr float DEFAULT_LOBBY_WIDTH = 720;
constexpr float MAX_ROW_WIDTH = 620;
constexpr float MIN_BUTTON_WIDTH = 120;
constexpr float MAX_BUTTON_WIDTH = 190;

} // namespace

// Shares the row between three buttons with two gaps, rounds down to whole units and clamps to 120
// to 190. A share of 133.3 gives 133, and one of 95 gives 120, so in a narrow lobby the row can be
// wider than the space meant for it.
float QHLobbyModePanel::ButtonWidth(float lobbyWidth) {
    // A width of zero or less counts as 720, so a lobby that has no size yet still gets usable
    // buttons.
    const float width = lobbyWidth > 0 ? lobbyWidth : DEFAULT_LOBBY_WIDTH;
    const float row = std::min(width - HorizontalPadding, MAX_ROW_WIDTH);
    return std::clamp(std::floor((row - 2 * ButtonGap) / 3), MIN_BUTTON_WIDTH, MAX_BUTTON_WIDTH);
}

// Searches depth first: a child's whole subtree is looked through before its next sibling, and the
// first match wins. The parent's own name is not tested, and the result is null when nothing
// matches.
Engine::Transform* QHLobbyModePanel::FindDeepChild(Engine::Transform& parent, std::string_view childName) {
    for (Engine::Transform* child : parent.children()) {
        if (child->gameObject().name() == childName)
            return child;
        if (Engine::Transform* found = FindDeepChild(*child, childName))
            return found;
    }
    return nullptr;
}

void QHLobbyModePanel::OnStart() {
    BuildModeButtons();
}

void QHLobbyModePanel::BuildModeButtons() {
    // The flag is set only at the very end, so a build that stopped early for want of the lobby or
    // the play button can be tried again, while a finished one is not repeated.
    if (uiBuilt)
        return;
    if (!lobbyWindow)
        lobbyWindow = Engine::FindObjectOfType<LobbyWindowBehavior>(true);
    LobbyWindowBehavior* lobby = lobbyWindow.Get();
    if (!lobby)
        return;
    auto* lobbyRect = lobby->gameObject().GetComponent<Engine::RectTransform>();
    if (!lobbyRect)
        return;
    // Removes a panel left under the same name, so the lobby does not end up with two sets of
    // buttons.
    if (Engine::Transform* old = lobby->transform().Find(RootName))
        Engine::Destroy(old->gameObject());
    // Without a save manager the record stays as it was, possibly null; the daily handler allows
    // for that.
    if (Core::Save::ISaveManager* saves = Core::GameController::SaveManager())
        dailySave = saves->GetSave<Records::DailyChallengeSave>(Records::DailyChallengeSave::SAVE_NAME);

    Engine::Transform* playTransform = FindDeepChild(lobby->transform(), "Play Button");
    Engine::Button* playButton =
        playTransform ? playTransform->gameObject().GetComponent<Engine::Button>() : nullptr;
    if (!playButton)
        return;
    // Must come before the sprite choices below and the button creation, which read what it
    // stores.
    ResolveVisualReferences(*playTransform, *playButton);

    const float w = ButtonWidth(lobbyRect->rect().width);
    Engine::RectTransform& root = Engine::RectTransform::Create(RootName, *lobbyRect);
    root.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    root.SetPivot({0.5f, 0.5f});
    // The root has no size and sits at the lobby's centre, so the button positions below are plain
    // offsets from that centre.
    root.SetSizeDelta({0, 0});
    root.SetAnchoredPosition({0, 0});

    // The row centres lie RowHeight + RowGap apart, evenly about PanelCenterY, which leaves
    // exactly RowGap between the edges of the two rows.
    const float topRow = PanelCenterY + RowHeight / 2 + RowGap / 2;
    const float bottomRow = PanelCenterY - RowHeight / 2 - RowGap / 2;
    const Engine::UiSprite* plain = buttonSprite ? &*buttonSprite : nullptr;
    // Sprite and colour fall back together: without the green sprite the daily button takes the
    // plain sprite with the plain colour, not a green tint on the wrong image.
    const Engine::UiSprite* green = greenButtonSprite ? &*greenButtonSprite : plain;
    const Engine::Color greenColor = greenButtonSprite ? greenButtonColor : buttonColor;
    Engine::Button& difficulty =
        CreateModeButton(root, "Difficulty Button", {0, topRow}, {DifficultyButtonWidth, RowHeight},
                         &QHLobbyModePanel::OnDifficultyClicked, plain, buttonColor,
                         DifficultyTierExtensions::DisplayLabel(QHDifficultySelection::Selected()));
    // The outer buttons are shifted by one width plus one gap from the middle one: at a width of
    // 190 their centres lie at 190 + ButtonGap on either side.
    CreateModeButton(root, "Daily Challenge", {-(w + ButtonGap), bottomRow}, {w, RowHeight},
                     &QHLobbyModePanel::OnDailyScoredClicked, green, greenColor, "Daily");
    CreateModeButton(root, "Practice", {0, bottomRow}, {w, RowHeight},
                     &QHLobbyModePanel::OnDailyPracticeClicked, plain, buttonColor, "Practice");
    CreateModeButton(root, "Endless", {w + ButtonGap, bottomRow}, {w, RowHeight},
                     &QHLobbyModePanel::OnEndlessClicked, plain, buttonColor, "Endless");
    // Finds the label that CreateModeButton has just put under the button; it is kept so that the
    // text can follow later changes of difficulty.
    difficultyLabel = difficulty.gameObject().GetComponentInChildren<Engine::Label>();
    uiBuilt = true;
}

// Sprites, colours and font are filled in only where none is set yet, so values already present
// win. The label reference is the exception: it is looked up afresh on each call.
void QHLobbyModePanel::ResolveVisualReferences(Engine::Transform& playTransform, Engine::Button& playButton) {
    if (!buttonSprite)
        if (auto* image = playButton.gameObject().GetComponent<Engine::UiImage>(); image && image->sprite()) {
            buttonSprite = *image->sprite();
            buttonColor = image->color();
        }
    if (!greenButtonSprite && lobbyWindow)
        if (Engine::Transform* upgrade = FindDeepChild(lobbyWindow->transform(), "Upgrade Button"))
            if (auto* image = upgrade->gameObject().GetComponent<Engine::UiImage>();
                image && image->sprite()) {
                greenButtonSprite = *image->sprite();
                greenButtonColor = image->color();
            }
    labelStyleReference = nullptr;
    // Only direct children of the play button are tried, and the first one with a label serves as
    // the model.
    for (Engine::Transform* child : playTransform.children())
        if (Engine::Label* label = child->gameObject().GetComponent<Engine::Label>()) {
            labelStyleReference = label;
            break;
        }
    if (!labelFont && labelStyleReference)
        labelFont = labelStyleReference->font();
}

// The image is added before the button because it becomes the button's target graphic. A null
// sprite is allowed and leaves a plainly coloured image.
Engine::Button& QHLobbyModePanel::CreateModeButton(Engine::RectTransform& parent, const char* objectName,
                                                   Engine::Vector2 anchoredPosition, Engine::Vector2 size,
                                                   void (QHLobbyModePanel::*onClick)(),
                                                   const Engine::UiSprite* sprite, Engine::Color color,
                                                   const std::string& label) {
    Engine::RectTransform& rect = Engine::RectTransform::Create(objectName, parent);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(anchoredPosition);
    auto& image = rect.gameObject().AddComponent<Engine::UiImage>();
    if (sprite)
        image.SetSprite(*sprite);
    image.SetColor(color);
    image.SetType(Engine::ImageType::Sliced);
    image.SetPixelsPerUnitMultiplier(SLICE_MULTIPLIER);
    auto& button = rect.gameObject().AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    button.onClick.Add(this, onClick);

    Engine::RectTransform& labelRect = Engine::RectTransform::Create("Label", rect);
    // Anchored to all four corners, the label follows the button's size, less the insets: a button
    // 120 wide leaves 108 for the text.
    labelRect.SetAnchors({0, 0}, {1, 1});
    labelRect.SetOffsets({LABEL_INSET_X, LABEL_INSET_Y}, {-LABEL_INSET_X, -LABEL_INSET_Y});
    ApplyLabelStyle(labelRect.gameObject().AddComponent<Engine::Label>(), label);
    return button;
}

// The text stays on one line and shrinks from LabelFontSize down to LabelFontSizeMin to fit. The
// play button's label gives the full style; failing that, a known font is used in bold white, and
// with neither the label keeps its default font and colour.
void QHLobbyModePanel::ApplyLabelStyle(Engine::Label& text, const std::string& label) {
    text.SetText(label);
    text.SetAlignment(Engine::LabelAlignment::Center);
    text.SetWrapping(false);
    text.SetOverflow(Engine::TextOverflow::Overflow);
    text.SetAutoSize(true);
    text.SetAutoSizeRange(LabelFontSizeMin, LabelFontSize);
    text.SetFontSize(LabelFontSize);
    // The label takes no pointer hits, so it does not get between the pointer and the button
    // beneath it.
    text.SetRaycastTarget(false);
    if (const Engine::Label* reference = labelStyleReference.Get()) {
        text.SetFont(reference->font());
        text.SetBold(reference->bold());
        text.SetColor(reference->color());
        text.SetCharacterSpacing(reference->characterSpacing());
        text.SetWordSpacing(reference->wordSpacing());
    } else if (labelFont) {
        text.SetFont(*labelFont);
        text.SetBold(true);
        text.SetColor(Engine::Color::White());
    }
}

void QHLobbyModePanel::OnDifficultyClicked() {
    // With a difficulty window in the scene the choice is made there and the label is refreshed by
    // the callback; without one, each press moves on to the next tier at once.
    if (Windows::DifficultyModalWindowBehavior* window =
            Engine::FindObjectOfType<Windows::DifficultyModalWindowBehavior>(true)) {
        // The callback runs later, when the panel may already be gone, hence the checked
        // reference.
        Engine::Ref<QHLobbyModePanel> self = this;
        window->Open([self] {
            QHLobbyModePanel* panel = self.Get();
            if (!panel)
                return;
            panel->RefreshDifficultyLabel();
            // The focus comes back to the button that opened the window.
            if (Engine::Label* label = panel->difficultyLabel.Get())
                if (Engine::Button* button = label->gameObject().GetComponentInParent<Engine::Button>())
                    Engine::EventSystem::Current().SetSelectedGameObject(&button->gameObject());
        });
        return;
    }
    QHDifficultySelection::CycleNext();
    RefreshDifficultyLabel();
}

void QHLobbyModePanel::RefreshDifficultyLabel() {
    if (Engine::Label* label = difficultyLabel.Get())
        label->SetText(DifficultyTierExtensions::DisplayLabel(QHDifficultySelection::Selected()));
}

// The run is scored unless the record's last scored date equals today's UTC key, so the day turns
// at midnight UTC and not at local midnight. With no record at all the run counts as scored.
void QHLobbyModePanel::OnDailyScoredClicked() {
    const bool scored =
        !dailySave || dailySave->LastScoredDate() != Session::GameSessionManager::GetUtcDateKey();
    if (LobbyWindowBehavior* lobby = lobbyWindow.Get())
        lobby->StartDailyChallenge(scored);
}

void QHLobbyModePanel::OnDailyPracticeClicked() {
    if (LobbyWindowBehavior* lobby = lobbyWindow.Get())
        lobby->StartDailyChallenge(false);
}

// The tier is read at the moment of the press, so a change made just before it counts.
void QHLobbyModePanel::OnEndlessClicked() {
    if (LobbyWindowBehavior* lobby = lobbyWindow.Get())
        lobby->StartEndlessRun(QHDifficultySelection::Selected());
}

} // namespace Quellhorn::Meta::Lobby
