#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "run/ui/IndicatorJob.h"

#include <cstddef>
#include <string>

namespace Quellhorn::Engine {
class Label;
class RectTransform;
class Transform;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::UI {

class WorldSpaceTextManager;

// One floating number's label on the damage-number canvas. It only places and writes its label;
// `WorldSpaceTextManager` decides where and how big it is each frame, and pools it.
class TextIndicatorBehavior : public Engine::Component {
public:
    // Design-time: the label's rectangle and text; both set by the label's template.
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::Label> textComponent;

    // Shows `text`.
    void SetText(const std::string& text);
    // Puts both anchors at `viewportPosition` (fractions of the canvas).
    void SetAnchors(Engine::Vector2 viewportPosition);
    // The anchored position, canvas units.
    void SetPosition(Engine::Vector2 position);
    // The local scale on all three axes.
    void SetScale(float scale);
    // Applies (scale, rise, u, v): scale (s, s, s), anchored position (0, rise), anchors (u, v).
    void SetAnimationParameters(const ScalePosition& parameters);
    // The same on a label's own transform and its rectangle (null: only the scale), for the
    // manager's pass, which keeps both and so never reads the label component itself. A pass over
    // many labels under `parent` passes it with its rectangle `parentArea`, measured once.
    static void Animate(Engine::Transform& place, Engine::RectTransform* rect, const ScalePosition& parameters,
                        const Engine::RectTransform* parent = nullptr, const Engine::Rect& parentArea = {});

    // Tells the manager showing this label that it goes.
    void OnDestroy() override;

private:
    friend class WorldSpaceTextManager;
    // The manager whose number this label shows, while it shows one.
    WorldSpaceTextManager* shownBy = nullptr;
    // Its place in that manager's list of shown labels, kept as the list moves, so that a label
    // going away is found there at once (a scene closing at the cap lets thousands go).
    size_t shownAt = 0;
};

} // namespace Quellhorn::Core::UI
