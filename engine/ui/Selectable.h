#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiBehaviour.h"

namespace Quellhorn::Engine {

class Graphic;
class Selectable;

// How the selection leaves a selectable on a navigation move.
enum class NavigationMode {
    None = 0,       // never by navigation (pointers still select it)
    Horizontal = 1, // the nearest selectable left or right
    Vertical = 2,   // the nearest selectable up or down
    Automatic = 3,  // the nearest selectable in the move's direction
    Explicit = 4,   // the selectables named per direction; none named means no move
};

// A selectable's navigation: its mode and, in explicit mode, the neighbours per direction.
struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
};

// The tints of a selectable's graphic per state, times `colorMultiplier`, blended over
// `fadeDuration` real seconds.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::FromBytes(245, 245, 245);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color selectedColor = Color::FromBytes(245, 245, 245);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

// The state a selectable shows.
enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

// The base of the UI's controls: something that can be interactable, hovered, pressed and
// selected (the keyboard and gamepad focus), and shows which with a colour transition on its
// target graphic. A selectable is interactable when its own flag is set and every canvas group
// above it allows it. Moves of navigation go to the neighbour its navigation picks; automatic
// navigation scores the other interactable selectables by how far and how straight ahead they
// lie from the edge of this one.
class Selectable : public UiBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    bool interactable() const { return canInteract; }
    void SetInteractable(bool value);
    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    // The graphic the colour transitions tint (not owned; may be null).
    Graphic* targetGraphic() const { return target.Get(); }
    void SetTargetGraphic(Graphic* value);
    const ColorBlock& colors() const { return palette; }
    void SetColors(const ColorBlock& value) { palette = value; }
    const Navigation& navigation() const { return nav; }
    void SetNavigation(const Navigation& value) { nav = value; }
    // The state shown now.
    SelectionState currentState() const;

    // Makes this the selected object of the event system.
    void Select();
    // The selectable a move in that direction would select, or null.
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    // The best automatic neighbour in the world-space direction `direction`, or null.
    Selectable* FindSelectable(Vector2 direction) const;

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnMove(AxisEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;

    // Advances the colour blend and follows the canvas groups above (the UI's walk calls it
    // with the groups' verdict).
    void UpdateTransition(bool groupsAllow);

protected:
    // Re-targets the colour transition after a state change; instantly for a jump.
    void RefreshState(bool instant);

private:
    Color TintFor(SelectionState state) const;
    void Navigate(AxisEventData& data, Selectable* next);

    bool canInteract = true;
    bool groupsAllow = true;
    bool pointerInside = false;
    bool pointerDown = false;
    bool hasSelection = false;
    Ref<Graphic> target;
    ColorBlock palette;
    Navigation nav;
    Color fadeFrom = Color::White();
    Color fadeTo = Color::White();
    float fadeStart = 0;
    bool fading = false;
};

} // namespace Quellhorn::Engine
