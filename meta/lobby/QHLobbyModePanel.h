#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiSprite.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quellhorn::Engine {
class Button;
class Label;
class RectTransform;
class Sprite;
class Transform;
} // namespace Quellhorn::Engine

namespace Quellhorn::Meta::Records {
class DailyChallengeSave;
}

namespace Quellhorn::Meta::Lobby {

class LobbyWindowBehavior;

// The lobby's mode controls, built in code under the lobby window: a difficulty button over a row
// of three starts (the scored daily challenge, daily practice, endless). The buttons borrow the
// play button's look and caption style, so they follow whatever the lobby was drawn with. The
// panel builds once per lobby.
class QHLobbyModePanel : public Engine::Component {
public:
    // After the bootstrapper's start, which binds the daily record.
    static constexpr int ExecutionOrder = 100;
    static constexpr const char* RootName = "QH Mode Buttons";
    static constexpr float RowHeight = 42;
    static constexpr float RowGap = 8;
    static constexpr float HorizontalPadding = 40;
    static constexpr float ButtonGap = 10;
    static constexpr float DifficultyButtonWidth = 220;
    static constexpr float LabelFontSize = 26;
    static constexpr float LabelFontSizeMin = 18;
    static constexpr float PanelCenterY = -408;

    // Design-time or taken from the lobby at start.
    Engine::Ref<LobbyWindowBehavior> lobbyWindow;
    // Design-time looks; unset ones are taken from the lobby's play and upgrade buttons. Sprites
    // live for the process.
    std::optional<Engine::UiSprite> buttonSprite;
    std::optional<Engine::UiSprite> greenButtonSprite;
    std::optional<Engine::UiFont> labelFont;
    // The "QH Daily Challenge" record, fetched at start.
    std::shared_ptr<Records::DailyChallengeSave> dailySave;
    // The play button's caption, whose style the labels copy.
    Engine::Ref<Engine::Label> labelStyleReference;
    // The difficulty button's caption.
    Engine::Ref<Engine::Label> difficultyLabel;
    bool uiBuilt = false;

    void OnStart() override;

    // Builds the buttons once; nothing without a lobby, its rectangle or its play button.
    void BuildModeButtons();
    // Opens the difficulty window, or without one steps to the next tier.
    void OnDifficultyClicked();
    // A daily run, scored unless today's scored run has been recorded.
    void OnDailyScoredClicked();
    // An unscored daily run.
    void OnDailyPracticeClicked();
    // An endless run at the selected tier.
    void OnEndlessClicked();
    // The difficulty button shows the selected tier.
    void RefreshDifficultyLabel();

    // The button width for a lobby `lobbyWidth` wide (720 when not positive).
    static float ButtonWidth(float lobbyWidth);
    // The first descendant of `parent` named `childName`, depth first, each child before its own
    // children; null when none is.
    static Engine::Transform* FindDeepChild(Engine::Transform& parent, std::string_view childName);

private:
    void ResolveVisualReferences(Engine::Transform& playTransform, Engine::Button& playButton);
    Engine::Button& CreateModeButton(Engine::RectTransform& parent, const char* objectName,
                                     Engine::Vector2 anchoredPosition, Engine::Vector2 size,
                                     void (QHLobbyModePanel::*onClick)(), const Engine::UiSprite* sprite,
                                     Engine::Color color, const std::string& label);
    void ApplyLabelStyle(Engine::Label& text, const std::string& label);

    // The tints of the lobby buttons the sprites were taken from; white for design-time ones.
    Engine::Color buttonColor = Engine::Color::White();
    Engine::Color greenButtonColor = Engine::Color::White();
};

} // namespace Quellhorn::Meta::Lobby
