#pragma once

#include "engine/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace Quellhorn::Engine {

struct UiMeshContext;

// Something the UI draws inside its object's rectangle: a colour, whether pointers hit it, and
// a tint that selectables set for their colour transitions (multiplied with the colour). A
// graphic is hit wherever its rectangle is, whatever its alpha, so that a faded-out element
// still answers touches.
class Graphic : public UiBehaviour {
public:
    Color color() const { return baseColor; }
    void SetColor(Color value) { baseColor = value; }
    // Sets only the opacity of the colour, 0 to 1.
    void SetAlpha(float value) { baseColor.a = value; }
    bool raycastTarget() const { return hitTarget; }
    void SetRaycastTarget(bool value);
    // The colour transition's multiplier (white when none).
    Color tint() const { return tintColor; }
    void SetTint(Color value) { tintColor = value; }
    // The colour as drawn: colour times tint.
    Color drawnColor() const { return baseColor * tintColor; }

    // Appends this graphic's quads.
    virtual void Populate(const UiMeshContext& context) = 0;
    // True when some of its quads may fall outside its rectangle (text that overflows), so it
    // cannot be skipped when its rectangle is masked away.
    virtual bool DrawsOutsideRect() const { return false; }
    // The lines of a graphic object that drawing reads, asked for ahead of a walk.
    static constexpr size_t prefetchedLines = 5;
    // Asks the processor for the memory outside the object that `Populate` reads (nothing by
    // default), for walks that prepare some elements ahead; `pixelScale` is the walk's guess of
    // the screen pixels per local unit it will draw at (0: no guess).
    virtual void PrefetchForDraw(float pixelScale) const { (void)pixelScale; }
    // The size the graphic would like, in canvas units; false when it has no opinion.
    virtual bool PreferredSize(Vector2& size) {
        (void)size;
        return false;
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    Color baseColor = Color::White();
    Color tintColor = Color::White();
    bool hitTarget = true;
};

} // namespace Quellhorn::Engine
