#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <vector>

namespace Quellhorn::Engine {
class GameObject;
class SpriteRenderer;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core {

class BossFenceBehavior;
class PropBehavior;

// The part of the world the camera shows this frame: its centre and half sizes, world units.
struct FieldView {
    Engine::Vector2 centre;
    float halfWidth = 0;
    float halfHeight = 0;
};

// One tile of the stage field: a pooled background sprite whose drawn size is the tile's size,
// with the props and border objects laid on it. The tile owns those lists so that giving the tile
// back gives everything on it back too. Its bounds come from its world position (its centre) and
// its size, ignoring scale; the visibility and growth tests compare them with the camera's view.
class StageChunkBehavior : public Engine::Component {
public:
    // How far outside the view a tile must lie before it is removed, world units.
    static constexpr float RemovePadding = 2.0f;

    // The tile's sprite; set by its template, lives with the tile.
    Engine::Ref<Engine::SpriteRenderer> sprite;
    // Border objects attached to this tile; given back with it.
    std::vector<Engine::Ref<Engine::GameObject>> borders;
    // Props standing on this tile; given back with it.
    std::vector<Engine::Ref<PropBehavior>> prop;

    // Appends `newProp` and places it at a random point of the tile (x drawn first).
    void AddProp(PropBehavior& newProp);
    // Dissolves the props standing inside `fence` (its own test, no inset) and lets go of them.
    void RemovePropFromBossFence(const BossFenceBehavior& fence);
    // Appends a border object.
    void AddBorder(Engine::GameObject& border);
    // Deactivates every border object and prop (back to their pools), empties both lists, then
    // deactivates the tile itself.
    void Clear();

    // The tile's width and height, world units: the sprite's drawn size.
    Engine::Vector2 Size() const;
    float LeftBound() const;
    float RightBound() const;
    float BottomBound() const;
    float TopBound() const;
    // False once the tile lies more than `RemovePadding` outside `view` on any side.
    bool IsVisible(const FieldView& view) const;
    // True when `view` reaches past that edge of the tile.
    bool HasEmptyLeft(const FieldView& view) const { return LeftBound() > view.centre.x - view.halfWidth; }
    bool HasEmptyRight(const FieldView& view) const { return RightBound() < view.centre.x + view.halfWidth; }
    bool HasEmptyTop(const FieldView& view) const { return TopBound() < view.centre.y + view.halfHeight; }
    bool HasEmptyBottom(const FieldView& view) const {
        return BottomBound() > view.centre.y - view.halfHeight;
    }
};

} // namespace Quellhorn::Core
