#pragma once

namespace Quellhorn::Engine {
class RectTransform;
}

namespace Quellhorn::Meta::Windows {

class CharactersWindowBehavior;
class SettingsWindowBehavior;
class UpgradesWindowBehavior;

// The lobby's list windows, built in code over the whole of `root` and left hidden: a title, the
// scroll area of entries in two columns and the back button. Their entry templates ("Character
// Item", "Upgrade Item") are registered at every engine start.
CharactersWindowBehavior& BuildCharactersWindow(Engine::RectTransform& root);
UpgradesWindowBehavior& BuildUpgradesWindow(Engine::RectTransform& root);
// The settings window over the whole of `root`, hidden, with its legal text window above it.
SettingsWindowBehavior& BuildSettingsWindow(Engine::RectTransform& root);

} // namespace Quellhorn::Meta::Windows
