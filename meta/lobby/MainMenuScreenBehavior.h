#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "meta/lobby/IMainMenuWindow.h"

namespace Quellhorn::Engine {
class Canvas;
}

namespace Quellhorn::Meta::Lobby {

class LobbyWindowBehavior;

// The main menu's screen: it owns the switch between the lobby and the side windows (upgrades,
// characters, settings), so exactly one of them is open at a time. Each side button of the lobby
// closes the lobby and opens its window; each window's back button closes it and reopens the
// lobby. A side window that the menu lacks is never opened: its show handler does nothing.
class MainMenuScreenBehavior : public Engine::Component {
public:
    // The screen's own canvas, taken at creation.
    Engine::Ref<Engine::Canvas> canvas;
    // Design-time: the lobby.
    Engine::Ref<LobbyWindowBehavior> lobbyWindow;
    // Design-time: the side windows; each may be absent.
    Engine::Ref<IMainMenuWindow> upgradesWindow;
    Engine::Ref<IMainMenuWindow> settingsWindow;
    Engine::Ref<IMainMenuWindow> charactersWindow;

    // Takes the canvas.
    void OnCreate() override;
    // Connects the lobby's side buttons and the windows' back buttons.
    void OnStart() override;
    // Lets the characters and upgrades windows drop what they built.
    void OnDestroy() override;

    // Button handlers: the window in place of the lobby, and the lobby back.
    void ShowUpgrades();
    void HideUpgrades();
    void ShowCharacters();
    void HideCharacters();
    void ShowSettings();
    void HideSettings();

private:
    void Show(IMainMenuWindow* window);
    void Hide(IMainMenuWindow* window);
};

} // namespace Quellhorn::Meta::Lobby
