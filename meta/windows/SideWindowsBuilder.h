#pragma once

namespace Quellhorn::Engine {
class RectTransform;
}

namespace Quellhorn::Meta::Windows {

class CharactersWindowBehavior;
class CodexWindowBehavior;
class TalentTreeWindowBehavior;
class TutorialOverlayBehavior;
class SettingsWindowBehavior;
class UpgradesWindowBehavior;

// The lobby's list windows, built in code over the whole of `root` and left hidden: a title, the
// scroll area of entries in two columns and the back button. Their entry templates ("Character
// Item", "Upgrade Item") are registered at every engine start.
CharactersWindowBehavior& BuildCharactersWindow(Engine::RectTransform& root);
UpgradesWindowBehavior& BuildUpgradesWindow(Engine::RectTransform& root);
// The settings window over the whole of `root`, hidden, with its legal text window above it.
SettingsWindowBehavior& BuildSettingsWindow(Engine::RectTransform& root);
// The talent tree and the codex over the whole of `root`, hidden, each with a close button.
TalentTreeWindowBehavior& BuildTalentTreeWindow(Engine::RectTransform& root);
CodexWindowBehavior& BuildCodexWindow(Engine::RectTransform& root);
// The first-run tutorial over everything else on `root`, hidden until it is offered.
TutorialOverlayBehavior& BuildTutorialOverlay(Engine::RectTransform& root);

} // namespace Quellhorn::Meta::Windows
