#pragma once

#include "engine/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace Quellhorn::Engine {

class Transform;

// Fades, locks or lets clicks pass through a whole subtree of the UI at once: its alpha
// multiplies every graphic below it, `interactable` false makes every selectable below it
// inert, and `blocksRaycasts` false lets pointers pass through its graphics. Groups nest: the
// values multiply (alpha) or combine (both flags) with those of the groups above, unless
// `ignoreParentGroups` is set.
class CanvasGroup : public UiBehaviour {
public:
    // Opacity multiplier, 0 to 1 (clamped).
    float alpha() const { return opacity; }
    void SetAlpha(float value) { opacity = Mathf::Clamp01(value); }
    bool interactable() const { return canInteract; }
    void SetInteractable(bool value) { canInteract = value; }
    bool blocksRaycasts() const { return blocks; }
    void SetBlocksRaycasts(bool value) { blocks = value; }
    bool ignoreParentGroups() const { return ignoreParents; }
    void SetIgnoreParentGroups(bool value) { ignoreParents = value; }

    // The combined values of the enabled groups at and above `from`.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectAt(const Transform& from);

    void OnEnable() override;
    void OnDisable() override;

private:
    float opacity = 1;
    bool canInteract = true;
    bool blocks = true;
    bool ignoreParents = false;
};

} // namespace Quellhorn::Engine
