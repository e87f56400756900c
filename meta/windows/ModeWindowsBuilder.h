#pragma once

namespace Quellhorn::Engine {
class RectTransform;
}

namespace Quellhorn::Meta::Windows {

class DailyModifierPreviewBehavior;
class DifficultyModalWindowBehavior;

// The difficulty window over the lobby, hidden until the mode panel's difficulty button opens it.
DifficultyModalWindowBehavior& BuildDifficultyWindow(Engine::RectTransform& root);
// Today's daily modifiers, one line over the stage card of the lobby `window`.
DailyModifierPreviewBehavior& BuildDailyModifierPreview(Engine::RectTransform& window);

} // namespace Quellhorn::Meta::Windows
