#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace Quellhorn::Engine {
class Label;
class RectMask;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core {

// The experience bar of the in-run screen: a mask over the bar's fill that shows the share of the
// current level already earned from the left, and the label of the level shown to the player.
// It only draws what the experience manager tells it; it keeps no state of its own.
class ExperienceUI : public Engine::Component {
public:
    // Design-time: the mask over the fill, and the level label; either may be empty.
    Engine::Ref<Engine::RectMask> rectMask;
    Engine::Ref<Engine::Label> levelText;

    // Shows `progress` (0 to 1, held to that range) of the bar from the left: the mask's right
    // inset becomes the hidden share of its own width; its other insets are kept.
    void SetProgress(float progress);
    // Shows "LVL {levelNumber}", the level counted from 1.
    void SetLevelText(int levelNumber);
};

} // namespace Quellhorn::Core
