/*
 * Joins the menu's buttons to the windows they open and close. OnStart hands callbacks to the
 * lobby and to each side window that is present; later clicks come back through them to the small
 * Show and Hide handlers, which pick a window and pass it to the two shared methods that do the
 * switch. The lobby is closed before a side window opens, and reopened after the side window has
 * closed.
 */
#include "meta/lobby/MainMenuScreenBehavior.h"

#include "core/audio/AudioManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "run/shell/GameController.h"

namespace Quellhorn::Meta::Lobby {

namespace {

// Stays silent when there is no audio manager, so the window switch itself does not depend on
// sound.
void PlayClick() {
    if (Core::Audio::IAudioManager* audio = Core::GameController::AudioManager())
        audio->PlaySound(Core::Audio::AudioManager::BUTTON_CLICK_HASH, 1, 1);
}

} // namespace

void MainMenuScreenBehavior::OnCreate() {
    canvas = gameObject().GetComponent<Engine::Canvas>();
}

void MainMenuScreenBehavior::OnStart() {
    // The callbacks hold this reference rather than a bare pointer and test it at click time, so a
    // click that arrives after the screen is gone does nothing.
    Engine::Ref<MainMenuScreenBehavior> self = this;
    if (LobbyWindowBehavior* lobby = lobbyWindow.Get())
        lobby->Init(
            [self] {
                if (auto* s = self.Get())
                    s->ShowUpgrades();
            },
            [self] {
                if (auto* s = self.Get())
                    s->ShowSettings();
            },
            [self] {
                if (auto* s = self.Get())
                    s->ShowCharacters();
            });
    if (IMainMenuWindow* window = upgradesWindow.Get())
        window->Init([self] {
            if (auto* s = self.Get())
                s->HideUpgrades();
        });
    if (IMainMenuWindow* window = settingsWindow.Get())
        window->Init([self] {
            if (auto* s = self.Get())
                s->HideSettings();
        });
    if (IMainMenuWindow* window = charactersWindow.Get())
        window->Init([self] {
            if (auto* s = self.Get())
                s->HideCharacters();
        });
}

void MainMenuScreenBehavior::OnDestroy() {
    if (IMainMenuWindow* window = charactersWindow.Get())
        window->Clear();
    if (IMainMenuWindow* window = upgradesWindow.Get())
        window->Clear();
}

// The null test comes before the click sound, so a button without a window gives no response at
// all.
void MainMenuScreenBehavior::Show(IMainMenuWindow* window) {
    // Closing the lobby for a window the menu lacks would leave the player on an empty screen.
    if (!window)
        return;
    PlayClick();
    if (LobbyWindowBehavior* lobby = lobbyWindow.Get())
        lobby->Close();
    window->Open();
}

// Unlike Show, a missing window does not stop it: the lobby is reopened in either case, so the
// player has a way back.
void MainMenuScreenBehavior::Hide(IMainMenuWindow* window) {
    PlayClick();
    if (window)
        window->Close();
    if (LobbyWindowBehavior* lobby = lobbyWindow.Get())
        lobby->Open();
}

void MainMenuScreenBehavior::ShowUpgrades() {
    Show(upgradesWindow.Get());
}

void MainMenuScreenBehavior::HideUpgrades() {
    Hide(upgradesWindow.Get());
}

void MainMenuScreenBehavior::ShowCharacters() {
    Show(charactersWindow.Get());
}

void MainMenuScreenBehavior::HideCharacters() {
    Hide(charactersWindow.Get());
}

void MainMenuScreenBehavior::ShowSettings() {
    Show(settingsWindow.Get());
}

void MainMenuScreenBehavior::HideSettings() {
    Hide(settingsWindow.Get());
}

} // namespace Quellhorn::Meta::Lobby
