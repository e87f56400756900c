#pragma once

#include "engine/input/InputDevice.h"

#include <array>

namespace Quellhorn::Engine {

// Where a finger is in its contact with the screen, as seen by one frame.
enum class TouchPhase : int { None = 0, Began = 1, Moved = 2, Ended = 3, Cancelled = 4, Stationary = 5 };

// One finger as a frame sees it.
struct Touch {
    // The platform's finger number; stays the same for the whole contact.
    int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::None;
    // Screen pixels from the bottom-left.
    Vector2 position, startPosition, delta;
    // 0 to 1; 1 where the screen does not measure it.
    float pressure = 0;
    // True while the finger is down, and in the frame it went down.
    bool isInProgress() const {
        return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
    }
};

// A touchscreen with a fixed number of finger slots. A finger keeps its slot from touch-down to
// the frame that reports its end; the slot is free again after that frame. The first finger to
// go down while none is down is the primary touch until it lifts.
class Touchscreen : public InputDevice {
public:
    static constexpr int maxTouches = 10;
    // Control numbers: slot * controlsPerTouch + one of these; slot `maxTouches` is the primary.
    enum Control : int { PositionControl = 0, DeltaControl = 1, PressControl = 2, StartPositionControl = 3 };
    static constexpr int controlsPerTouch = 4;
    static constexpr int primarySlot = maxTouches;

    // A touchscreen with no finger down.
    explicit Touchscreen(std::string name = "Touchscreen")
        : InputDevice(DeviceKind::Touchscreen, std::move(name)) {}

    // A finger went down at `pixels`. Ignored when every slot is taken or the finger is down.
    void BeginTouch(int64_t fingerId, Vector2 pixels, float pressure = 1);
    // A finger that is down moved (ignored for fingers that are not down).
    void MoveTouch(int64_t fingerId, Vector2 pixels, float pressure = 1);
    // A finger lifted at `pixels`; its slot reports Ended in the next frame.
    void EndTouch(int64_t fingerId, Vector2 pixels);
    // The platform took the finger away (a system gesture); reported as Cancelled.
    void CancelTouch(int64_t fingerId);

    // The slots as this frame sees them; unused ones read phase None.
    const std::array<Touch, maxTouches>& touches() const { return frameTouches; }
    // The primary finger this frame (phase None when there is none).
    const Touch& primaryTouch() const;
    // Fingers whose phase is not None this frame.
    int touchCount() const { return frameCount; }

    // Positions and deltas in pixels; press 1 while down or touched this frame.
    Vector2 ReadControl(int control) const override;

protected:
    void CommitFrame() override;

private:
    struct Slot {
        int64_t fingerId = 0;
        bool active = false;
        bool began = false, moved = false, ended = false, cancelled = false;
        Vector2 position, startPosition, framePosition;
        float pressure = 0;
        ButtonState press;
    };
    int FindSlot(int64_t fingerId) const;

    std::array<Slot, maxTouches> slots{};
    std::array<Touch, maxTouches> frameTouches{};
    int livePrimary = -1, framePrimary = -1;
    int frameCount = 0;
};

} // namespace Quellhorn::Engine
