#pragma once

namespace Quellhorn::Engine {
class RectTransform;
}

namespace Quellhorn::Meta::Windows {

class CharactersWindowBehavior;
class UpgradesWindowBehavior;

// The lobby's list windows, built in code over the whole of `root` and left hidden: a title, the
// scroll area of entries in two columns and the back button. Their entry templates ("Character
// Item", "Upgrade Item") are registered at every engine start.
CharactersWindowBehavior& BuildCharactersWindow(Engine::RectTransform& root);
UpgradesWindowBehavior& BuildUpgradesWindow(Engine::RectTransform& root);

} // namespace Quellhorn::Meta::Windows
