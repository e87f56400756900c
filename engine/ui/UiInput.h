#pragma once

#include "engine/Math.h"

#include <vector>

namespace Quellhorn::Engine {

// One pointer as an input source reports it for a frame.
struct PointerInput {
    // -1 for the mouse, a finger's id for touches.
    int id = -1;
    // Screen pixels, bottom-left origin.
    Vector2 position;
    // Whether the button is held (the finger is down).
    bool pressed = false;
    // The wheel's turn this frame.
    Vector2 scrollDelta;
    // True for a finger: it stops hovering when it lifts.
    bool touch = false;
};

// What the event system reads each frame: the pointers that exist now, the navigation vector,
// and whether submit and cancel were pressed in this frame. The input actions' UI map answers
// these in the game; tests use `ScriptedUiInput`.
class IUiInputSource {
public:
    virtual ~IUiInputSource() = default;
    // Fills `out` (cleared first) with every pointer present this frame.
    virtual void ReadPointers(std::vector<PointerInput>& out) = 0;
    // The navigation vector this frame (keys, d-pad, stick), each axis -1 to 1.
    virtual Vector2 Navigation() = 0;
    virtual bool SubmitPressed() = 0;
    virtual bool CancelPressed() = 0;
};

// An input source driven by code: pointers stay as last set; submit and cancel count for the
// next frame only; the navigation vector holds until changed.
class ScriptedUiInput : public IUiInputSource {
public:
    // Places (or adds) the pointer `id` at `position`, held or not.
    void SetPointer(int id, Vector2 position, bool pressed, bool touch = false);
    // Removes a pointer (a finger that left the screen).
    void RemovePointer(int id);
    // A wheel turn for the next frame on pointer `id`.
    void Scroll(int id, Vector2 delta);
    void SetNavigation(Vector2 value) { navigate = value; }
    void PressSubmit() { submit = true; }
    void PressCancel() { cancel = true; }
    void Clear();

    void ReadPointers(std::vector<PointerInput>& out) override;
    Vector2 Navigation() override { return navigate; }
    bool SubmitPressed() override;
    bool CancelPressed() override;

private:
    std::vector<PointerInput> pointers;
    Vector2 navigate;
    bool submit = false;
    bool cancel = false;
};

} // namespace Quellhorn::Engine
