#pragma once

namespace Quellhorn::Meta::Lobby {

class MainMenuScreenBehavior;

// Builds, in the scene being built, the main menu's screen canvas: the lobby window with its
// stage card, arrows, play button, gold amount and unlock bubble, and the continue offer over
// it, all wired to the lobby and the main menu screen. Call after the persistent services.
// The returned screen lives as long as the scene.
MainMenuScreenBehavior& BuildMainMenuScreen();

} // namespace Quellhorn::Meta::Lobby
