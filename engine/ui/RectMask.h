#pragma once

#include "engine/ui/Insets.h"
#include "engine/ui/UiBehaviour.h"

namespace Quellhorn::Engine {

// Clips everything below its object to its rectangle less the padding: nothing is drawn
// outside, and pointers outside do not hit what it clips. A positive padding shrinks the
// visible area (a bar's fill shown from the left by growing the right padding).
class RectMask : public UiBehaviour {
public:
    // Canvas units inward from each edge.
    const Insets& padding() const { return pad; }
    void SetPadding(Insets value) { pad = value; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Insets pad;
};

} // namespace Quellhorn::Engine
