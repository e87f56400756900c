#pragma once

#include "engine/input/InputDevice.h"

#include <array>
#include <string_view>

namespace Quellhorn::Engine {

// Keys by their place on a US layout, whatever the user's layout prints on them.
enum class Key : int {
    None = 0,
    Space = 1,
    Enter = 2,
    Tab = 3,
    Backquote = 4,
    Quote = 5,
    Semicolon = 6,
    Comma = 7,
    Period = 8,
    Slash = 9,
    Backslash = 10,
    LeftBracket = 11,
    RightBracket = 12,
    Minus = 13,
    Equals = 14,
    A = 15,
    B = 16,
    C = 17,
    D = 18,
    E = 19,
    F = 20,
    G = 21,
    H = 22,
    I = 23,
    J = 24,
    K = 25,
    L = 26,
    M = 27,
    N = 28,
    O = 29,
    P = 30,
    Q = 31,
    R = 32,
    S = 33,
    T = 34,
    U = 35,
    V = 36,
    W = 37,
    X = 38,
    Y = 39,
    Z = 40,
    Digit0 = 41,
    Digit1 = 42,
    Digit2 = 43,
    Digit3 = 44,
    Digit4 = 45,
    Digit5 = 46,
    Digit6 = 47,
    Digit7 = 48,
    Digit8 = 49,
    Digit9 = 50,
    LeftShift = 51,
    RightShift = 52,
    LeftAlt = 53,
    RightAlt = 54,
    LeftCtrl = 55,
    RightCtrl = 56,
    LeftMeta = 57,
    RightMeta = 58,
    ContextMenu = 59,
    Escape = 60,
    LeftArrow = 61,
    RightArrow = 62,
    UpArrow = 63,
    DownArrow = 64,
    Backspace = 65,
    PageDown = 66,
    PageUp = 67,
    Home = 68,
    End = 69,
    Insert = 70,
    Delete = 71,
    CapsLock = 72,
    NumLock = 73,
    PrintScreen = 74,
    ScrollLock = 75,
    Pause = 76,
    NumpadEnter = 77,
    NumpadDivide = 78,
    NumpadMultiply = 79,
    NumpadPlus = 80,
    NumpadMinus = 81,
    NumpadPeriod = 82,
    NumpadEquals = 83,
    Numpad0 = 84,
    Numpad1 = 85,
    Numpad2 = 86,
    Numpad3 = 87,
    Numpad4 = 88,
    Numpad5 = 89,
    Numpad6 = 90,
    Numpad7 = 91,
    Numpad8 = 92,
    Numpad9 = 93,
    F1 = 94,
    F2 = 95,
    F3 = 96,
    F4 = 97,
    F5 = 98,
    F6 = 99,
    F7 = 100,
    F8 = 101,
    F9 = 102,
    F10 = 103,
    F11 = 104,
    F12 = 105,
};
inline constexpr int keyCount = 106;

// The keyboard: every key's state for this frame. Its control numbers are the `Key` values,
// plus `anyKeyControl`.
class Keyboard : public InputDevice {
public:
    // The control number of "any key is held".
    static constexpr int anyKeyControl = keyCount;

    // A keyboard with every key up; `name` as the platform reports it.
    explicit Keyboard(std::string name = "Keyboard") : InputDevice(DeviceKind::Keyboard, std::move(name)) {}

    // Feeds a key going down or up (platform events, or scripted input headless).
    void SetKey(Key key, bool down);
    // Shorthands for SetKey.
    void Press(Key key) { SetKey(key, true); }
    void Release(Key key) { SetKey(key, false); }

    // Held in this frame.
    bool isPressed(Key key) const { return State(key).pressed; }
    // Went down (or up) at some moment since the previous frame.
    bool wasPressedThisFrame(Key key) const { return State(key).pressedThisFrame; }
    bool wasReleasedThisFrame(Key key) const { return State(key).releasedThisFrame; }
    // True while some key is held in this frame.
    bool anyKeyIsPressed() const { return heldCount > 0; }

    // A key's control: 1 while held or pressed this frame.
    Vector2 ReadControl(int control) const override;

    // The key's control name in paths ("escape", "upArrow", "a"), or "" for None.
    static std::string_view NameOf(Key key);
    // The key with that control name (case does not matter), or None.
    static Key FromName(std::string_view name);

protected:
    void CommitFrame() override;

private:
    const ButtonState& State(Key key) const;

    std::array<ButtonState, keyCount> keys{};
    int heldCount = 0;
};

} // namespace Quellhorn::Engine
