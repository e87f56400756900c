#pragma once

#include "engine/Json.h"
#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {

class Sprite;

// The kinds of animator parameters.
enum class AnimatorParameterType { Float = 1, Bool = 4, Trigger = 9 };

// How a transition condition tests its parameter.
enum class AnimatorConditionMode {
    If = 1,      // a bool is true or a trigger is set
    IfNot = 2,   // a bool is false
    Greater = 3, // a float is above the threshold
    Less = 4,    // a float is below the threshold
};

// What an animation curve drives on the animated object.
enum class AnimatedProperty {
    PositionX = 0, // local position
    PositionY = 1,
    ScaleX = 2, // local scale
    ScaleY = 3,
    RotationZ = 4, // local angle about z, degrees
    ColorA = 5,    // the sprite renderer's colour alpha
    Dissolve = 6,  // the sprite renderer's "_Disolve"
};

// One event on a clip's time line, delivered to the animated object's components.
struct AnimationEvent {
    float time = 0;           // seconds into the clip
    std::string functionName; // the handler's name
    float floatParameter = 0;
    int32_t intParameter = 0;
    std::string stringParameter;
};

// A clip: sprite frames, curves over the object's transform and colour, and events. Keys are
// sorted by time; values between keys are linear and hold beyond the ends.
struct AnimationClip {
    struct Frame {
        float time = 0;
        const Sprite* sprite = nullptr;
    };
    struct Key {
        float time = 0, value = 0;
    };
    struct Curve {
        AnimatedProperty property = AnimatedProperty::PositionX;
        std::vector<Key> keys;
        // Inline, so that an animator's curves are worked on side by side.
        float Evaluate(float time) const {
            const Key* key = keys.data();
            size_t count = keys.size();
            if (time <= key[0].time)
                return key[0].value;
            // The first key after `time`, picked without a branch per key: the segment changes
            // from frame to frame and between animators, so a search that stops at it is
            // mispredicted about every other time. Curves hold a handful of keys.
            size_t next = count;
            for (size_t i = count - 1; i > 0; --i)
                next = time < key[i].time ? i : next;
            if (next == count)
                return key[count - 1].value;
            const Key& a = key[next - 1];
            const Key& b = key[next];
            return Mathf::LerpUnclamped(a.value, b.value, (time - a.time) / (b.time - a.time));
        }
    };
    float length = 1; // seconds; at least 0.0001
    bool loop = false;
    // `seconds` (0 or more) wrapped into the cycle: exactly std::fmod(seconds, length),
    // without its bit-by-bit loop, which grows with the cycles played.
    float Wrap(float seconds) const;
    std::vector<Frame> frames;
    std::vector<Curve> curves;
    std::vector<AnimationEvent> events;
};

// A state machine asset read from a JSON record: parameters with their defaults, states that
// play a clip at a speed, and transitions between them (from one state or from any state) on
// conditions over the parameters and an optional exit time. Controllers are shared by every
// animator that plays them and never change once loaded.
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0;
        bool defaultBool = false;
    };
    struct Condition {
        int parameter = 0; // index into parameters
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1; // a state index, or -1 for any state
        int to = 0;
        float exitTime = -1; // normalised time the source must reach first; below 0: none
        bool canTransitionToSelf = false;
        std::vector<Condition> conditions;
    };
    struct State {
        std::string name;
        int hash = 0;
        float speed = 1;
        AnimationClip clip;
        // The transitions that may leave this state, as indices in the order they are tried
        // (from any state first, then from this one), filled when the controller is read so an
        // animator never walks the others.
        std::vector<int> leaving;
        bool leavesOnExitTime = false; // one of them waits for an exit time
    };

    // The controller in `path`, loaded once per process and shared; null (with the file and key
    // logged) when the record is broken.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    // Reads a controller from JSON text; `source` names it in errors.
    static std::shared_ptr<const AnimatorController> FromText(std::string_view text, std::string_view source);

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    // The index of the parameter or state with a name hash, or -1.
    int ParameterIndex(int hash) const;
    int StateIndex(int hash) const;
};

} // namespace Quellhorn::Engine
