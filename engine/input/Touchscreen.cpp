/*
 * Tracks up to ten fingers in slots and turns their events into one Touch per slot each frame.
 * BeginTouch claims a slot, the other event methods find it again by finger id, and CommitFrame
 * copies it to frameTouches and clears its one-shot flags. livePrimary follows events as they
 * arrive, while framePrimary holds what the frame's readers see.
 */
#include "engine/input/Touchscreen.h"

namespace Quellhorn::Engine {

namespace {
const Touch noTouch{};
}

int Touchscreen::FindSlot(int64_t fingerId) const {
    // Only active slots match, so a finger id reused right after a lift is a new contact and
    // cannot revive the slot still waiting to report its end.
    for (int i = 0; i < maxTouches; ++i)
        if (slots[i].active && slots[i].fingerId == fingerId)
            return i;
    return -1;
}

void Touchscreen::BeginTouch(int64_t fingerId, Vector2 pixels, float pressure) {
    if (FindSlot(fingerId) >= 0)
        return;
    bool anyDown = false;
    for (const Slot& slot : slots)
        anyDown = anyDown || slot.active;
    // With no free slot the loop ends and the touch is dropped; its later moves and lift find no
    // slot and are ignored too.
    for (int i = 0; i < maxTouches; ++i) {
        Slot& slot = slots[i];
        // A slot that ended this frame still has to report its end before it is reused.
        if (slot.active || slot.ended)
            continue;
        slot = Slot{};
        slot.fingerId = fingerId;
        slot.active = slot.began = true;
        slot.position = slot.startPosition = pixels;
        slot.pressure = pressure;
        slot.press.Set(true);
        if (!anyDown)
            livePrimary = i;
        MarkChanged();
        return;
    }
}

void Touchscreen::MoveTouch(int64_t fingerId, Vector2 pixels, float pressure) {
    int index = FindSlot(fingerId);
    if (index < 0)
        return;
    slots[index].position = pixels;
    slots[index].pressure = pressure;
    slots[index].moved = true;
    MarkChanged();
}

void Touchscreen::EndTouch(int64_t fingerId, Vector2 pixels) {
    int index = FindSlot(fingerId);
    if (index < 0)
        return;
    Slot& slot = slots[index];
    slot.position = pixels;
    slot.active = false;
    slot.ended = true;
    slot.press.Set(false);
    MarkChanged();
}

void Touchscreen::CancelTouch(int64_t fingerId) {
    int index = FindSlot(fingerId);
    if (index < 0)
        return;
    Slot& slot = slots[index];
    slot.active = false;
    slot.ended = slot.cancelled = true;
    slot.press.Set(false);
    MarkChanged();
}

void Touchscreen::CommitFrame() {
    frameCount = 0;
    // Copied before the loop clears livePrimary, so primaryTouch can still show a lifted finger in
    // the frame that reports its end.
    framePrimary = livePrimary;
    for (int i = 0; i < maxTouches; ++i) {
        Slot& slot = slots[i];
        Touch& touch = frameTouches[i];
        slot.press.Commit();
        if (!slot.active && !slot.ended) {
            // A lifted finger's slot keeps its last position, so position bindings stay quiet.
            touch.phase = TouchPhase::None;
            touch.delta = {};
            touch.pressure = 0;
            continue;
        }
        touch.fingerId = slot.fingerId;
        touch.startPosition = slot.startPosition;
        // A new touch has framePosition still at zero, so subtracting would report a finger
        // landing at (300, 200) as a jump of that size.
        touch.delta = slot.began ? Vector2{} : slot.position - slot.framePosition;
        touch.position = slot.framePosition = slot.position;
        touch.pressure = slot.pressure;
        // Tested before began, so a tap that starts and ends between two frames is reported once
        // as Ended, never as Began.
        if (slot.ended)
            touch.phase = slot.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
        else if (slot.began)
            touch.phase = TouchPhase::Began;
        else if (slot.moved)
            touch.phase = TouchPhase::Moved;
        else
            touch.phase = TouchPhase::Stationary;
        ++frameCount;
        slot.began = slot.moved = false;
        if (slot.ended) {
            // Reported once; the slot is free from the next frame on.
            slot.ended = slot.cancelled = false;
            // A new finger may have become primary in another slot before this commit, and must
            // keep that role.
            if (livePrimary == i)
                livePrimary = -1;
        }
    }
}

const Touch& Touchscreen::primaryTouch() const {
    return framePrimary >= 0 ? frameTouches[framePrimary] : noTouch;
}

Vector2 Touchscreen::ReadControl(int control) const {
    // Control 42 is slot 10, the primary, with remainder 2, PressControl.
    int slotIndex = control / controlsPerTouch;
    if (slotIndex < 0 || slotIndex > primarySlot)
        return {};
    if (slotIndex == primarySlot) {
        if (framePrimary < 0)
            return {};
        slotIndex = framePrimary;
    }
    const Touch& touch = frameTouches[slotIndex];
    switch (control % controlsPerTouch) {
    case PositionControl:
        return touch.position;
    case DeltaControl:
        return touch.delta;
    case StartPositionControl:
        return touch.startPosition;
    case PressControl:
        return {slots[slotIndex].press.Actuation(), 0};
    default:
        return {};
    }
}

} // namespace Quellhorn::Engine
