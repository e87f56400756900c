#pragma once

#include "engine/ui/UiBehaviour.h"

namespace Quellhorn::Engine {

// Overrides what layout groups read of its element: the preferred width and height (a value
// below 0 leaves the element's own), and whether the groups skip the element altogether.
class LayoutElement : public UiBehaviour {
public:
    bool ignoreLayout() const { return ignored; }
    void SetIgnoreLayout(bool value) { ignored = value; }
    // Canvas units; below 0 means not set.
    float preferredWidth() const { return width; }
    void SetPreferredWidth(float value) { width = value; }
    float preferredHeight() const { return height; }
    void SetPreferredHeight(float value) { height = value; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool ignored = false;
    float width = -1;
    float height = -1;
};

} // namespace Quellhorn::Engine
