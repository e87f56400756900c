#pragma once

#include <functional>

namespace Quellhorn::Meta::Lobby {

// A window the main menu shows in place of the lobby (upgrades, characters, settings): the main
// menu screen hands it the action of its back button, opens and closes it, and lets it drop what
// it built when the menu goes away. Implemented by scene components.
class IMainMenuWindow {
public:
    virtual ~IMainMenuWindow() = default;

    // Connects the window's back button to `onBackButtonClicked`.
    virtual void Init(std::function<void()> onBackButtonClicked) = 0;
    // Shows the window.
    virtual void Open() = 0;
    // Hides the window.
    virtual void Close() = 0;
    // Drops what the window built; called when the main menu is destroyed.
    virtual void Clear() {}
};

} // namespace Quellhorn::Meta::Lobby
