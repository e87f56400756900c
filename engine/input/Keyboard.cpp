/*
 * Turns key events into per-frame key state, and maps keys to their control names and back. SetKey
 * records live changes in one ButtonState per key, and CommitFrame then freezes them all, so state
 * queries and ReadControl agree throughout a frame. Key values outside the table are ignored when
 * fed and read as idle.
 */
#include "engine/input/Keyboard.h"

#include "engine/input/ControlPath.h"

namespace Quellhorn::Engine {

namespace {
// Indexed by the numeric value of Key, so the order must match the enum: Key::A is 15 and entry 15
// is "a". Too few names would still compile, leaving empty names at the end.
constexpr std::array<std::string_view, keyCount> keyNames = {
    "",
    "space",
    "enter",
    "tab",
    "backquote",
    "quote",
    "semicolon",
    "comma",
    "period",
    "slash",
    "backslash",
    "leftBracket",
    "rightBracket",
    "minus",
    "equals",
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "g",
    "h",
    "i",
    "j",
    "k",
    "l",
    "m",
    "n",
    "o",
    "p",
    "q",
    "r",
    "s",
    "t",
    "u",
    "v",
    "w",
    "x",
    "y",
    "z",
    "digit0",
    "digit1",
    "digit2",
    "digit3",
    "digit4",
    "digit5",
    "digit6",
    "digit7",
    "digit8",
    "digit9",
    "leftShift",
    "rightShift",
    "leftAlt",
    "rightAlt",
    "leftCtrl",
    "rightCtrl",
    "leftMeta",
    "rightMeta",
    "contextMenu",
    "escape",
    "leftArrow",
    "rightArrow",
    "upArrow",
    "downArrow",
    "backspace",
    "pageDown",
    "pageUp",
    "home",
    "end",
    "insert",
    "delete",
    "capsLock",
    "numLock",
    "printScreen",
    "scrollLock",
    "pause",
    "numpadEnter",
    "numpadDivide",
    "numpadMultiply",
    "numpadPlus",
    "numpadMinus",
    "numpadPeriod",
    "numpadEquals",
    "numpad0",
    "numpad1",
    "numpad2",
    "numpad3",
    "numpad4",
    "numpad5",
    "numpad6",
    "numpad7",
    "numpad8",
    "numpad9",
    "f1",
    "f2",
    "f3",
    "f4",
    "f5",
    "f6",
    "f7",
    "f8",
    "f9",
    "f10",
    "f11",
    "f12",
};
// State returns a reference, so keys out of range need an object that outlives the call.
const ButtonState idle{};
} // namespace

void Keyboard::SetKey(Key key, bool down) {
    int index = static_cast<int>(key);
    if (index <= 0 || index >= keyCount)
        return;
    if (keys[index].Set(down))
        MarkChanged();
}

const ButtonState& Keyboard::State(Key key) const {
    int index = static_cast<int>(key);
    return index > 0 && index < keyCount ? keys[index] : idle;
}

void Keyboard::CommitFrame() {
    heldCount = 0;
    for (ButtonState& key : keys) {
        key.Commit();
        heldCount += key.pressed ? 1 : 0;
    }
}

Vector2 Keyboard::ReadControl(int control) const {
    // anyKeyControl equals keyCount, which the range check below would reject, so it is handled
    // first. Testing Actuation instead of heldCount also catches a key tapped and released between
    // two frames.
    if (control == anyKeyControl) {
        for (const ButtonState& key : keys)
            if (key.Actuation() > 0)
                return {1, 0};
        return {};
    }
    if (control <= 0 || control >= keyCount)
        return {};
    return {keys[control].Actuation(), 0};
}

std::string_view Keyboard::NameOf(Key key) {
    int index = static_cast<int>(key);
    return index > 0 && index < keyCount ? keyNames[index] : std::string_view();
}

Key Keyboard::FromName(std::string_view name) {
    for (int i = 1; i < keyCount; ++i)
        if (SameName(keyNames[i], name))
            return static_cast<Key>(i);
    return Key::None;
}

} // namespace Quellhorn::Engine
