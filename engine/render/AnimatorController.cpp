/*
 * Reads an animation controller from JSON and turns it into the form that animators share. Load
 * looks the path up in a process-wide cache and otherwise hands the file's text to FromText, which
 * fills a ControllerRecord and passes it to Resolve. Resolve builds parameters and states first,
 * then transitions, which refer to both by index, and last each state's list of ways out, which
 * refers to transitions by index. It carries on after an error so that one run can log several
 * problems, yet returns null if there was one. Wrap folds a running time into a clip's cycle.
 */
#include "engine/render/AnimatorController.h"

#include "engine/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

namespace Quellhorn::Engine {

namespace {

// The stored form of a controller, as plain records; names are resolved after reading.
struct KeyRecord {
    float time = 0, value = 0;
    // In these records the strings given to Field are the file format: changing one changes what
    // files must contain, while renaming a member does not.
    void Visit(RecordVisitor& v) {
        v.Field("time", time);
        v.Field("value", value);
    }
};
struct CurveRecord {
    std::string property;
    std::vector<KeyRecord> keys;
    void Visit(RecordVisitor& v) {
        v.Field("property", property);
        v.Field("keys", keys);
    }
};
// The sprite is stored by name and becomes a pointer in Resolve, through Sprite::Find.
struct FrameRecord {
    float time = 0;
    std::string sprite;
    void Visit(RecordVisitor& v) {
        v.Field("time", time);
        v.Field("sprite", sprite);
    }
};
struct EventRecord {
    float time = 0;
    std::string function;
    float floatParameter = 0;
    int32_t intParameter = 0;
    std::string stringParameter;
    void Visit(RecordVisitor& v) {
        v.Field("time", time);
        v.Field("function", function);
        v.Field("floatParameter", floatParameter);
        v.Field("intParameter", intParameter);
        v.Field("stringParameter", stringParameter);
    }
};
struct ClipRecord {
    float length = 1;
    bool loop = false;
    std::vector<FrameRecord> frames;
    std::vector<CurveRecord> curves;
    std::vector<EventRecord> events;
    void Visit(RecordVisitor& v) {
        v.Field("length", length);
        v.Field("loop", loop);
        v.Field("frames", frames);
        v.Field("curves", curves);
        v.Field("events", events);
    }
};
// The clip is nested in its state instead of being named, so two states that play the same
// animation each store it in full.
struct StateRecord {
    std::string name;
    float speed = 1;
    ClipRecord clip;
    void Visit(RecordVisitor& v) {
        v.Field("name", name);
        v.Field("speed", speed);
        v.Field("clip", clip);
    }
};
// `type` stays text until Resolve looks it up in parameterTypes. Both defaults are copied whatever
// the type is.
struct ParameterRecord {
    std::string name;
    std::string type;
    float defaultFloat = 0;
    bool defaultBool = false;
    void Visit(RecordVisitor& v) {
        v.Field("name", name);
        v.Field("type", type);
        v.Field("defaultFloat", defaultFloat);
        v.Field("defaultBool", defaultBool);
    }
};
// Resolve turns the parameter's name into an index and the mode's word into an enum value;
// `threshold` matters only to Greater and Less.
struct ConditionRecord {
    std::string parameter;
    std::string mode;
    float threshold = 0;
    void Visit(RecordVisitor& v) {
        v.Field("parameter", parameter);
        v.Field("mode", mode);
        v.Field("threshold", threshold);
    }
};
struct TransitionRecord {
    std::string from;
    std::string to;
    // Negative means no exit time, so a transition that keeps this value needs at least one
    // condition to be accepted.
    float exitTime = -1;
    bool canTransitionToSelf = false;
    std::vector<ConditionRecord> conditions;
    void Visit(RecordVisitor& v) {
        v.Field("from", from);
        v.Field("to", to);
        v.Field("exitTime", exitTime);
        v.Field("canTransitionToSelf", canTransitionToSelf);
        v.Field("conditions", conditions);
    }
};
struct ControllerRecord {
    std::vector<ParameterRecord> parameters;
    std::string defaultState;
    std::vector<StateRecord> states;
    std::vector<TransitionRecord> transitions;
    void Visit(RecordVisitor& v) {
        v.Field("parameters", parameters);
        v.Field("defaultState", defaultState);
        v.Field("states", states);
        v.Field("transitions", transitions);
    }
};

// Searches a small table from the front with an exact, case-sensitive comparison. `out` is written
// only on a match, so after a failure the caller still holds the value it had before.
template <class E, size_t N>
bool Lookup(const std::pair<std::string_view, E> (&table)[N], std::string_view name, E& out) {
    for (const auto& [key, value] : table)
        if (key == name) {
            out = value;
            return true;
        }
    return false;
}

constexpr std::pair<std::string_view, AnimatorParameterType> parameterTypes[] = {
    {"Float", AnimatorParameterType::Float},
    {"Bool", AnimatorParameterType::Bool},
    {"Trigger", AnimatorParameterType::Trigger}};
constexpr std::pair<std::string_view, AnimatorConditionMode> conditionModes[] = {
    {"If", AnimatorConditionMode::If},
    {"IfNot", AnimatorConditionMode::IfNot},
    {"Greater", AnimatorConditionMode::Greater},
    {"Less", AnimatorConditionMode::Less}};
// These names are compared with the stored text exactly as spelled, so changing one here refuses
// the files that use it.
constexpr std::pair<std::string_view, AnimatedProperty> properties[] = {
    {"positionX", AnimatedProperty::PositionX}, {"positionY", AnimatedProperty::PositionY},
    {"scaleX", AnimatedProperty::ScaleX},       {"scaleY", AnimatedProperty::ScaleY},
    {"rotationZ", AnimatedProperty::RotationZ}, {"colorA", AnimatedProperty::ColorA},
    {"_Disolve", AnimatedProperty::Dissolve}};

// Builds one part of an error key: "states" and 2 give "states[2]". Callers chain such parts into
// keys like "states[2].clip.frames[0].sprite".
std::string Indexed(std::string_view list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// Turns the stored record into a controller; every broken reference is logged with its key.
std::shared_ptr<const AnimatorController> Resolve(const ControllerRecord& record, std::string_view source) {
    auto controller = std::make_shared<AnimatorController>();
    // Cleared by the first problem and never set again; the return at the end then gives null.
    // This lets the loops below use placeholders and skip entries without a half-built controller
    // getting out.
    bool whole = true;
    auto broken = [&](const std::string& key, std::string_view problem) {
        Log::Error("{}: '{}' {}", source, key, problem);
        whole = false;
    };
    for (size_t i = 0; i < record.parameters.size(); ++i) {
        const ParameterRecord& stored = record.parameters[i];
        AnimatorController::Parameter parameter;
        parameter.name = stored.name;
        parameter.hash = Animator::StringToHash(stored.name);
        parameter.defaultFloat = stored.defaultFloat;
        parameter.defaultBool = stored.defaultBool;
        if (!Lookup(parameterTypes, stored.type, parameter.type))
            broken(Indexed("parameters", i) + ".type", "must be Float, Bool or Trigger");
        // Added even when its type is bad, so that conditions naming it do not log a second,
        // misleading error.
        controller->parameters.push_back(parameter);
    }
    if (record.states.empty())
        broken("states", "needs at least one state");
    for (size_t i = 0; i < record.states.size(); ++i) {
        const StateRecord& stored = record.states[i];
        std::string key = Indexed("states", i);
        AnimatorController::State state;
        state.name = stored.name;
        state.hash = Animator::StringToHash(stored.name);
        state.speed = stored.speed;
        AnimationClip& clip = state.clip;
        clip.loop = stored.clip.loop;
        clip.length = stored.clip.length;
        // The negated comparison refuses NaN as well as zero and negative lengths. The 1 set
        // afterwards is only a placeholder, as the controller is already rejected.
        if (!(clip.length > 0)) {
            broken(key + ".clip.length", "must be positive");
            clip.length = 1;
        }
        for (size_t f = 0; f < stored.clip.frames.size(); ++f) {
            const FrameRecord& frame = stored.clip.frames[f];
            // Finds only sprites that are loaded by now, so a controller has to be read after the
            // sprites it shows.
            const Sprite* sprite = Sprite::Find(frame.sprite);
            if (!sprite)
                broken(key + ".clip." + Indexed("frames", f) + ".sprite", "names no loaded sprite");
            clip.frames.push_back({frame.time, sprite});
        }
        for (size_t c = 0; c < stored.clip.curves.size(); ++c) {
            const CurveRecord& curve = stored.clip.curves[c];
            AnimationClip::Curve made;
            if (!Lookup(properties, curve.property, made.property)) {
                broken(key + ".clip." + Indexed("curves", c) + ".property", "is not an animated property");
                continue;
            }
            for (const KeyRecord& k : curve.keys)
                made.keys.push_back({k.time, k.value});
            // Evaluate reads the first key without asking whether there is one, so a curve without
            // keys must not reach a clip.
            if (made.keys.empty()) {
                broken(key + ".clip." + Indexed("curves", c) + ".keys", "needs at least one key");
                continue;
            }
            // Evaluate needs ascending times. Keys of equal time keep their stored order, which
            // makes a jump possible: with (0, 0), (1, 5), (1, 9), (2, 9) the value climbs towards
            // 5 before time 1 and is 9 from time 1 on.
            std::stable_sort(made.keys.begin(), made.keys.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
            clip.curves.push_back(std::move(made));
        }
        for (const EventRecord& event : stored.clip.events)
            clip.events.push_back({event.time, event.function, event.floatParameter, event.intParameter,
                                   event.stringParameter});
        // The file may list frames and events in any order. Those with equal times stay in the
        // order they were stored.
        std::stable_sort(clip.frames.begin(), clip.frames.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        // Each stored state is added, even one with errors, so its index here is also its index in
        // the file.
        controller->states.push_back(std::move(state));
    }
    // Gives the first state with this name, so a later one with the same name cannot be reached by
    // a transition or as the default. It must not be called before the loop above has added the
    // states.
    auto stateIndex = [&](const std::string& name) {
        for (size_t s = 0; s < controller->states.size(); ++s)
            if (controller->states[s].name == name)
                return static_cast<int>(s);
        return -1;
    };
    // Without a stored name the default stays 0, the first state.
    if (!record.defaultState.empty()) {
        controller->defaultState = stateIndex(record.defaultState);
        if (controller->defaultState < 0) {
            broken("defaultState", "names no state");
            controller->defaultState = 0;
        }
    }
    for (size_t i = 0; i < record.transitions.size(); ++i) {
        const TransitionRecord& stored = record.transitions[i];
        std::string key = Indexed("transitions", i);
        AnimatorController::Transition transition;
        // "Any" is a reserved word here: a state of that name could be a target but not a source.
        // Since -1 means both any state and a name not found, the check below looks at the text
        // again to tell them apart.
        transition.from = stored.from == "Any" ? -1 : stateIndex(stored.from);
        transition.to = stateIndex(stored.to);
        transition.exitTime = stored.exitTime;
        transition.canTransitionToSelf = stored.canTransitionToSelf;
        if (stored.from != "Any" && transition.from < 0) {
            broken(key + ".from", "names no state (nor \"Any\")");
            continue;
        }
        if (transition.to < 0) {
            broken(key + ".to", "names no state");
            continue;
        }
        // Gathers the result over all conditions instead of stopping at the first bad one, so each
        // gets its own error; a single bad one drops the transition.
        bool usable = true;
        for (size_t c = 0; c < stored.conditions.size(); ++c) {
            const ConditionRecord& condition = stored.conditions[c];
            std::string conditionKey = key + "." + Indexed("conditions", c);
            AnimatorController::Condition made;
            made.parameter = controller->ParameterIndex(Animator::StringToHash(condition.parameter));
            made.threshold = condition.threshold;
            if (made.parameter < 0) {
                broken(conditionKey + ".parameter", "names no parameter");
                usable = false;
            }
            if (!Lookup(conditionModes, condition.mode, made.mode)) {
                broken(conditionKey + ".mode", "must be If, IfNot, Greater or Less");
                usable = false;
            }
            transition.conditions.push_back(made);
        }
        // With neither a condition nor an exit time, nothing would say when the transition is due.
        // An exit time of 0 is enough.
        if (stored.conditions.empty() && stored.exitTime < 0) {
            broken(key, "needs a condition or an exit time");
            usable = false;
        }
        if (usable)
            controller->transitions.push_back(std::move(transition));
    }
    // Runs once the transition list is complete, because `leaving` holds positions in it.
    for (size_t s = 0; s < controller->states.size(); ++s) {
        AnimatorController::State& state = controller->states[s];
        int here = static_cast<int>(s);
        // The first pass takes the transitions from any state, the second those from this state,
        // each in list order. With 0: Idle to Run, 1: Any to Hit and 2: Idle to Jump, Idle gets
        // {1, 0, 2} and Run gets {1}.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t t = 0; t < controller->transitions.size(); ++t) {
                const AnimatorController::Transition& transition = controller->transitions[t];
                bool fromAny = transition.from < 0;
                if (fromAny != (pass == 0) || (!fromAny && transition.from != here))
                    continue;
                // The flag is asked only for transitions from any state; one that names this state
                // as both source and target is kept regardless.
                if (fromAny && transition.to == here && !transition.canTransitionToSelf)
                    continue;
                state.leaving.push_back(static_cast<int>(t));
                state.leavesOnExitTime = state.leavesOnExitTime || transition.exitTime >= 0;
            }
    }
    return whole ? controller : nullptr;
}

} // namespace

// Divides, cuts the quotient down to whole cycles and takes those off again. With a length of 0.5,
// 1.25 seconds are 2.5 cycles, `whole` is 2 and the rest is 0.25. The length must be above 0,
// which Resolve ensures for the clips it builds.
float AnimationClip::Wrap(float seconds) const {
    float cycles = seconds / length;
    // Below 2^22 cycles the rounded quotient is off by at most one whole cycle; beyond (and for
    // what is not a number) fmod itself decides.
    if (!(cycles < 4194304.0f))
        return std::fmod(seconds, length);
    // The check above also keeps the quotient within the range of int32_t, outside which this
    // conversion is undefined.
    float whole = static_cast<float>(static_cast<int32_t>(cycles));
    // The remainder of a float division is a float, so the fused multiply-add gives it exactly
    // when `whole` is the true count; a count one too many or too few puts it out of
    // [0, length), and the neighbour is the true one.
    float rest = std::fma(-whole, length, seconds);
    // A quotient just under 3 may round up to 3. The rest then comes out slightly negative, and
    // counting 2 cycles instead gives the true value just under `length`.
    if (rest < 0)
        rest = std::fma(-(whole - 1), length, seconds);
    else if (rest >= length)
        rest = std::fma(-(whole + 1), length, seconds);
    return rest;
}

// The first match wins, so of two parameters with the same name only the earlier is found. Callers
// must check for -1 before they index with the result.
int AnimatorController::ParameterIndex(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::StateIndex(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash)
            return static_cast<int>(i);
    return -1;
}

// Null means either that the text could not be read into the record or that Resolve found
// something broken; callers have one check for both.
std::shared_ptr<const AnimatorController> AnimatorController::FromText(std::string_view text,
                                                                       std::string_view source) {
    ControllerRecord record;
    if (!Json::FromText(text, record, source))
        return nullptr;
    return Resolve(record, source);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    // Keeps a reference to each controller, so one that was loaded lives until the process ends.
    // The key is the path as passed: two spellings of the same file give two controllers.
    static std::map<std::string, std::shared_ptr<const AnimatorController>> loaded;
    auto found = loaded.find(path);
    if (found != loaded.end())
        return found->second;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("{}: the animator controller could not be opened", path);
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::shared_ptr<const AnimatorController> controller = FromText(text.str(), path);
    // Failures are not remembered, so the next call with this path reads the file again and can
    // succeed, for example once a sprite it names has been loaded.
    if (controller)
        loaded.emplace(path, controller);
    return controller;
}

} // namespace Quellhorn::Engine
