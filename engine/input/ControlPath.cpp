/*
 * Turns control paths such as "<Gamepad>/leftStick/x" into ControlRefs, each a device kind, a
 * control number and a dimension. ResolveControlPath cuts off the layout, sends a usage in braces
 * to ResolveUsage and the rest to that layout's resolver, which looks names up in the tables here.
 * One path can give several refs, appended to the caller's list. A false result leaves that list
 * as it was, and names match without regard to case.
 */
#include "engine/input/ControlPath.h"

#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

#include <array>
#include <cctype>
#include <charconv>

namespace Quellhorn::Engine {

namespace {

// One row of a device's name table; dimension is 1 for a single value and 2 for an x and y pair.
struct NamedControl {
    std::string_view name;
    int control;
    int dimension;
};

// "press" is a second name for the left button. It, "position" and "delta" also stand in
// touchControls, which makes them the names a "<Pointer>" path can use.
constexpr std::array<NamedControl, 9> mouseControls = {{
    {"position", Mouse::PositionControl, 2},
    {"delta", Mouse::DeltaControl, 2},
    {"scroll", Mouse::ScrollControl, 2},
    {"leftButton", Mouse::LeftButtonControl, 1},
    {"press", Mouse::LeftButtonControl, 1},
    {"rightButton", Mouse::RightButtonControl, 1},
    {"middleButton", Mouse::MiddleButtonControl, 1},
    {"forwardButton", Mouse::ForwardButtonControl, 1},
    {"backButton", Mouse::BackButtonControl, 1},
}};

constexpr std::array<NamedControl, 15> gamepadControls = {{
    {"buttonSouth", static_cast<int>(GamepadButton::South), 1},
    {"buttonEast", static_cast<int>(GamepadButton::East), 1},
    {"buttonWest", static_cast<int>(GamepadButton::West), 1},
    {"buttonNorth", static_cast<int>(GamepadButton::North), 1},
    {"leftShoulder", static_cast<int>(GamepadButton::LeftShoulder), 1},
    {"rightShoulder", static_cast<int>(GamepadButton::RightShoulder), 1},
    {"leftStickPress", static_cast<int>(GamepadButton::LeftStickPress), 1},
    {"rightStickPress", static_cast<int>(GamepadButton::RightStickPress), 1},
    {"start", static_cast<int>(GamepadButton::Start), 1},
    {"select", static_cast<int>(GamepadButton::Select), 1},
    {"leftTrigger", Gamepad::LeftTriggerControl, 1},
    {"rightTrigger", Gamepad::RightTriggerControl, 1},
    {"leftStick", Gamepad::LeftStickControl, 2},
    {"rightStick", Gamepad::RightStickControl, 2},
    {"dpad", Gamepad::DpadControl, 2},
}};

// These numbers count within one touch; ResolveTouchscreen adds the offset of the slot.
constexpr std::array<NamedControl, 4> touchControls = {{
    {"position", Touchscreen::PositionControl, 2},
    {"delta", Touchscreen::DeltaControl, 2},
    {"press", Touchscreen::PressControl, 1},
    {"startPosition", Touchscreen::StartPositionControl, 2},
}};

// A usage has one row for each control that carries it, so the same name may stand in several
// rows.
struct Usage {
    std::string_view usage;
    ControlRef control;
};

// Touch controls are numbered slot after slot, controlsPerTouch to each, so slot 2 starts at 2 *
// controlsPerTouch. ResolveTouchscreen must number them the same way.
constexpr int TouchPrimary(int control) {
    return Touchscreen::primarySlot * Touchscreen::controlsPerTouch + control;
}

// The usages a control carries, whatever the device: what "*/{Submit}" finds.
constexpr std::array<Usage, 17> usages = {{
    {"Submit", {DeviceKind::Keyboard, static_cast<int>(Key::Enter), 1}},
    {"Submit", {DeviceKind::Keyboard, static_cast<int>(Key::NumpadEnter), 1}},
    {"Submit", {DeviceKind::Gamepad, static_cast<int>(GamepadButton::South), 1}},
    {"Cancel", {DeviceKind::Keyboard, static_cast<int>(Key::Escape), 1}},
    {"Cancel", {DeviceKind::Gamepad, static_cast<int>(GamepadButton::East), 1}},
    {"Back", {DeviceKind::Keyboard, static_cast<int>(Key::Escape), 1}},
    {"Back", {DeviceKind::Gamepad, static_cast<int>(GamepadButton::East), 1}},
    {"Menu", {DeviceKind::Gamepad, static_cast<int>(GamepadButton::Start), 1}},
    {"PrimaryAction", {DeviceKind::Gamepad, static_cast<int>(GamepadButton::South), 1}},
    {"PrimaryAction", {DeviceKind::Mouse, Mouse::LeftButtonControl, 1}},
    {"SecondaryAction", {DeviceKind::Gamepad, static_cast<int>(GamepadButton::East), 1}},
    {"SecondaryAction", {DeviceKind::Mouse, Mouse::RightButtonControl, 1}},
    {"Point", {DeviceKind::Mouse, Mouse::PositionControl, 2}},
    {"Point", {DeviceKind::Touchscreen, TouchPrimary(Touchscreen::PositionControl), 2}},
    {"ScrollWheel", {DeviceKind::Mouse, Mouse::ScrollControl, 2}},
    {"Primary2DMotion", {DeviceKind::Gamepad, Gamepad::LeftStickControl, 2}},
    {"Secondary2DMotion", {DeviceKind::Gamepad, Gamepad::RightStickControl, 2}},
}};

template <size_t N>
const NamedControl* FindNamed(const std::array<NamedControl, N>& table, std::string_view name) {
    // A table declared longer than its rows would end in entries with empty names; the check keeps
    // an empty segment from matching one.
    for (const NamedControl& entry : table)
        if (!entry.name.empty() && SameName(entry.name, name))
            return &entry;
    return nullptr;
}

// Splits off the text up to the next '/'.
std::string_view NextSegment(std::string_view& rest) {
    // "leftStick/x" returns "leftStick" and leaves "x"; without a slash the whole text is returned
    // and the rest becomes empty. Both are views into the caller's text.
    size_t slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    return segment;
}

bool ResolveUsage(std::string_view usage, int layoutMask, std::vector<ControlRef>& out) {
    bool found = false;
    for (const Usage& entry : usages)
        if (SameName(entry.usage, usage) && (layoutMask & (1 << static_cast<int>(entry.control.kind)))) {
            out.push_back(entry.control);
            found = true;
        }
    return found;
}

bool ResolveKeyboard(std::string_view rest, std::vector<ControlRef>& out) {
    // Answered before the key lookup, as it has a control number of its own.
    if (SameName(rest, "anyKey")) {
        out.push_back({DeviceKind::Keyboard, Keyboard::anyKeyControl, 1});
        return true;
    }
    Key key = Keyboard::FromName(rest);
    if (key == Key::None)
        return false;
    out.push_back({DeviceKind::Keyboard, static_cast<int>(key), 1});
    return true;
}

bool ResolveMouse(std::string_view rest, std::vector<ControlRef>& out) {
    // The whole remainder must be a name, so "position/x" is refused for the mouse.
    const NamedControl* named = FindNamed(mouseControls, rest);
    if (!named)
        return false;
    out.push_back({DeviceKind::Mouse, named->control, named->dimension});
    return true;
}

bool ResolveGamepad(std::string_view rest, std::vector<ControlRef>& out) {
    std::string_view first = NextSegment(rest);
    const NamedControl* named = FindNamed(gamepadControls, first);
    if (!named)
        return false;
    if (rest.empty()) {
        out.push_back({DeviceKind::Gamepad, named->control, named->dimension});
        return true;
    }
    // The order matters: the index found here is added to a stick's first control number and also
    // indexes dpadParts.
    constexpr std::array<std::string_view, 6> parts = {"up", "down", "left", "right", "x", "y"};
    int part = -1;
    for (size_t i = 0; i < parts.size(); ++i)
        if (SameName(parts[i], rest))
            part = static_cast<int>(i);
    if (part < 0)
        return false;
    if (named->control == Gamepad::LeftStickControl || named->control == Gamepad::RightStickControl) {
        // "leftStick/left" has part 2 and becomes LeftStickUpControl + 2, so each stick's controls
        // must be numbered up, down, left, right, x, y without gaps.
        int base = named->control == Gamepad::LeftStickControl ? Gamepad::LeftStickUpControl
                                                               : Gamepad::RightStickUpControl;
        out.push_back({DeviceKind::Gamepad, base + part, 1});
        return true;
    }
    if (named->control == Gamepad::DpadControl) {
        // The four directions of the pad are buttons of their own, so they come from a list in the
        // order of parts and not from an offset.
        constexpr std::array<int, 6> dpadParts = {static_cast<int>(GamepadButton::DpadUp),
                                                  static_cast<int>(GamepadButton::DpadDown),
                                                  static_cast<int>(GamepadButton::DpadLeft),
                                                  static_cast<int>(GamepadButton::DpadRight),
                                                  Gamepad::DpadXControl,
                                                  Gamepad::DpadYControl};
        out.push_back({DeviceKind::Gamepad, dpadParts[static_cast<size_t>(part)], 1});
        return true;
    }
    // Other controls have no parts, so "leftTrigger/x" is refused.
    return false;
}

bool ResolveTouchscreen(std::string_view rest, std::vector<ControlRef>& out) {
    std::string_view first = NextSegment(rest);
    // Both ends are included; unless the path names touches, the range stays at the primary slot.
    int firstSlot = Touchscreen::primarySlot, lastSlot = Touchscreen::primarySlot;
    std::string_view control = rest;
    if (rest.empty()) {
        // "<Touchscreen>/position" reads the primary touch.
        control = first;
    } else if (SameName(first, "touch*")) {
        firstSlot = 0;
        lastSlot = Touchscreen::maxTouches - 1;
    } else if (first.size() > 5 && SameName(first.substr(0, 5), "touch")) {
        int slot = -1;
        auto digits = first.substr(5);
        // The number must fill the rest of the segment and lie below maxTouches, so "touch0"
        // passes and "touch0x" does not. A bare "touch" does not reach this branch and is refused
        // below.
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
        if (error != std::errc() || end != digits.data() + digits.size() || slot < 0 ||
            slot >= Touchscreen::maxTouches)
            return false;
        firstSlot = lastSlot = slot;
    } else if (!SameName(first, "primaryTouch")) {
        return false;
    }
    // Looked up before anything is appended, so an unknown name leaves the list untouched even for
    // many slots.
    const NamedControl* named = FindNamed(touchControls, control);
    if (!named)
        return false;
    for (int slot = firstSlot; slot <= lastSlot; ++slot)
        out.push_back({DeviceKind::Touchscreen, slot * Touchscreen::controlsPerTouch + named->control,
                       named->dimension});
    return true;
}

} // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Judges the first segment alone: "<Mouse>/nothing" has a known layout though it does not resolve.
bool IsKnownLayout(std::string_view path) {
    std::string_view rest = path;
    std::string_view layout = NextSegment(rest);
    for (std::string_view known : {"*", "<Keyboard>", "<Mouse>", "<Gamepad>", "<Touchscreen>", "<Pointer>"})
        if (SameName(layout, known))
            return true;
    return false;
}

bool ResolveControlPath(std::string_view path, std::vector<ControlRef>& out) {
    std::string_view rest = path;
    std::string_view layout = NextSegment(rest);
    // A layout alone, with or without its slash, names no control.
    if (rest.empty())
        return false;
    // One bit for each device kind; 4 kinds would give 16 - 1 = 15, bits 0 to 3 set.
    int allLayouts = (1 << deviceKindCount) - 1;
    // A usage: "*/{Submit}" or "<Gamepad>/{Submit}".
    if (rest.size() > 2 && rest.front() == '{' && rest.back() == '}') {
        // Drops the braces: "{Submit}" has 8 characters, of which the 6 from index 1 on are kept.
        std::string_view usage = rest.substr(1, rest.size() - 2);
        if (layout == "*")
            return ResolveUsage(usage, allLayouts, out);
        if (SameName(layout, "<Keyboard>"))
            return ResolveUsage(usage, 1 << static_cast<int>(DeviceKind::Keyboard), out);
        if (SameName(layout, "<Mouse>"))
            return ResolveUsage(usage, 1 << static_cast<int>(DeviceKind::Mouse), out);
        if (SameName(layout, "<Touchscreen>"))
            return ResolveUsage(usage, 1 << static_cast<int>(DeviceKind::Touchscreen), out);
        if (SameName(layout, "<Gamepad>"))
            return ResolveUsage(usage, 1 << static_cast<int>(DeviceKind::Gamepad), out);
        // "<Pointer>" ends here too, as usages are not resolved for it.
        return false;
    }
    if (SameName(layout, "<Keyboard>"))
        return ResolveKeyboard(rest, out);
    if (SameName(layout, "<Mouse>"))
        return ResolveMouse(rest, out);
    if (SameName(layout, "<Gamepad>"))
        return ResolveGamepad(rest, out);
    if (SameName(layout, "<Touchscreen>"))
        return ResolveTouchscreen(rest, out);
    if (SameName(layout, "<Pointer>")) {
        // A pointer is the mouse or the primary finger.
        size_t before = out.size();
        if (!ResolveMouse(rest, out))
            return false;
        // Both devices must know the name. "<Pointer>/rightButton" is found on the mouse but not
        // on the touchscreen, so the mouse ref already added is taken off again.
        if (!ResolveTouchscreen(rest, out)) {
            out.resize(before);
            return false;
        }
        return true;
    }
    // "*" reaches this point when no usage follows it, since plain names need a device layout.
    return false;
}

} // namespace Quellhorn::Engine
