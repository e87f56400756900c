#pragma once

namespace Quellhorn::Engine {
class RectTransform;
}

namespace Quellhorn::Meta::Hud {

// The run's meta widgets under the in-run screen's top strip `top`: the mode and tier badge and
// the combo count on the left, the three relic slots on the right.
void BuildRunWidgets(Engine::RectTransform& top);

} // namespace Quellhorn::Meta::Hud
