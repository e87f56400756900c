#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <cstdint>

namespace Quellhorn::Engine {

class Canvas;
class RectTransform;

// The base of the UI's components: gives each one the RectTransform of its object (added when
// the object has none yet), so that every part of a widget reads the same rectangle.
class UiBehaviour : public Component {
public:
    // The object's RectTransform; made on first use when missing. Valid while the object lives.
    RectTransform& rectTransform();
    const RectTransform& rectTransform() const;
    // The nearest canvas at or above the object, or null.
    Canvas* canvas() const;

protected:
    // The object's RectTransform if it has one, without making one (for teardown).
    RectTransform* existingRect() const;

private:
    // The object's RectTransform as last found, kept while no RectTransform is made or destroyed.
    mutable RectTransform* cachedRect = nullptr;
    mutable uint64_t rectFoundAt = 0;
};

} // namespace Quellhorn::Engine
