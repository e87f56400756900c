/*
 * Plays a controller's states on one object: each frame it advances the current state's time,
 * takes transitions, delivers the clip's events and writes the pose to the transform and sprite.
 * The parameter setters store values and raise `conditionsChanged`; Update acts on them through
 * TryTransitions. Rebind resets the values, the sprite binding and the state, so it has to follow
 * a change of controller. Animators sharing a renderer form a list linked by `nextBound`, whose
 * head alone poses the renderer directly.
 */
#include "engine/render/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace Quellhorn::Engine {

int Animator::StringToHash(std::string_view name) {
    // FNV-1a over the bytes: fixed, so hashes may be kept in data and compared across runs.
    uint32_t hash = 2166136261u;
    for (char c : name) {
        // The cast prevents sign extension where char is signed: byte 0xE9 must enter as
        // 0x000000E9, not 0xFFFFFFE9, or non-ASCII names would hash differently between platforms.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    return Animator::StringToHash(name) == nameHash;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    held = std::move(value);
    // `played` is a raw view of what `held` owns, so the two change together. Null is allowed:
    // Rebind then leaves `current` at -1 and Update returns at once.
    played = held.get();
    Rebind();
}

// Turns a hash into an index shared by `parameters` and `values`, which Rebind fills in the same
// order. On an unknown hash, no controller or another type it warns and returns null, so setters
// do nothing and getters give false or 0.
const AnimatorController::Parameter* Animator::Find(int hash, AnimatorParameterType type, int& index) const {
    index = played ? played->ParameterIndex(hash) : -1;
    if (index < 0) {
        Log::Warning("Animator on '{}' has no parameter with hash {}", gameObject().name(), hash);
        return nullptr;
    }
    const AnimatorController::Parameter& parameter = played->parameters[static_cast<size_t>(index)];
    if (parameter.type != type) {
        Log::Warning("Animator parameter '{}' on '{}' is of another type", parameter.name,
                     gameObject().name());
        return nullptr;
    }
    return &parameter;
}

void Animator::SetFlag(size_t index, bool flag) {
    if (values[index].flag != flag) {
        values[index].flag = flag;
        conditionsChanged = true;
    }
}

void Animator::SetNumber(size_t index, float number) {
    // Comparing bits makes a repeated NaN count as unchanged, where != would report a change on
    // every call. In return 0 and -0 count as different, which costs one extra walk over the
    // transitions.
    if (std::bit_cast<uint32_t>(values[index].number) != std::bit_cast<uint32_t>(number)) {
        values[index].number = number;
        conditionsChanged = true;
    }
}

void Animator::SetTrigger(int hash) {
    int index = 0;
    if (Find(hash, AnimatorParameterType::Trigger, index))
        SetFlag(static_cast<size_t>(index), true);
}

void Animator::ResetTrigger(int hash) {
    int index = 0;
    if (Find(hash, AnimatorParameterType::Trigger, index))
        SetFlag(static_cast<size_t>(index), false);
}

void Animator::SetBool(int hash, bool value) {
    int index = 0;
    if (Find(hash, AnimatorParameterType::Bool, index))
        SetFlag(static_cast<size_t>(index), value);
}

bool Animator::GetBool(int hash) const {
    int index = 0;
    return Find(hash, AnimatorParameterType::Bool, index) && values[static_cast<size_t>(index)].flag;
}

void Animator::SetFloat(int hash, float value) {
    int index = 0;
    if (Find(hash, AnimatorParameterType::Float, index))
        SetNumber(static_cast<size_t>(index), value);
}

float Animator::GetFloat(int hash) const {
    int index = 0;
    return Find(hash, AnimatorParameterType::Float, index) ? values[static_cast<size_t>(index)].number : 0.0f;
}

// Jumps to a state without a transition. The time is a fraction of the clip: 0.5 in a 2 second
// clip starts at 1 second. An unknown hash leaves the current state playing.
void Animator::Play(int stateHash, float normalizedTime) {
    int state = played ? played->StateIndex(stateHash) : -1;
    if (state < 0) {
        Log::Error("Animator on '{}' has no state with hash {}", gameObject().name(), stateHash);
        return;
    }
    Enter(state, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    if (!played || current < 0)
        return {};
    const AnimatorController::State& state = played->states[static_cast<size_t>(current)];
    // The normalized time is not wrapped: 5 seconds into a 2 second looping clip reads 2.5.
    return {state.hash, stateTime / state.clip.length, state.clip.length, state.clip.loop};
}

Animator::~Animator() {
    UnbindSprite();
}

// Every animator bound to a renderer is on its list, so a renderer that ends unbinds them all
// and `sprite` never outlives it.
void Animator::BindSprite() {
    // The newest animator becomes the head and takes over the posing; the former head drops to
    // NotPosing and uses SetSprite while it is behind.
    nextBound = sprite->bound;
    if (nextBound)
        nextBound->posedFrame = NotPosing;
    sprite->bound = this;
    posedFrame = Unposed;
}

void Animator::UnbindSprite() {
    if (!sprite)
        return;
    Animator** link = &sprite->bound;
    while (*link && *link != this)
        link = &(*link)->nextBound;
    if (*link) {
        // When the head leaves, its successor takes over with its frame unknown, so its next
        // ApplyPose writes the sprite even if its own frame has not changed.
        const bool posing = link == &sprite->bound;
        *link = nextBound;
        if (posing && nextBound)
            nextBound->posedFrame = Unposed;
    }
    nextBound = nullptr;
    sprite = nullptr;
    posedFrame = NotPosing;
}

void Animator::Rebind() {
    // Unbinding comes first, while `sprite` still names the old renderer; binding again without it
    // could link this animator to itself.
    UnbindSprite();
    sprite = gameObject().GetComponent<SpriteRenderer>();
    if (sprite)
        BindSprite();
    place = &transform();
    SetTouched(place->movedValues(), sprite ? sprite->drawnValues() : nullptr);
    values.clear();
    current = -1;
    if (!played)
        return;
    for (const AnimatorController::Parameter& parameter : played->parameters)
        values.push_back({parameter.defaultFloat, parameter.defaultBool});
    Enter(played->defaultState, 0);
}

void Animator::Enter(int state, float normalizedTime) {
    current = state;
    stateTime = normalizedTime * played->states[static_cast<size_t>(state)].clip.length;
    // Lets the next FireEvents include its start time, so an event at exactly 0 is delivered on
    // entry.
    freshState = true;
    conditionsChanged = true;
    // Forgets the shown frame, so the new clip's sprite is written even at the same index. The
    // guard keeps an animator behind the head from claiming the renderer.
    if (posedFrame != NotPosing)
        posedFrame = Unposed;
}

inline bool Animator::TryTransitions() {
    const AnimatorController::State& state = played->states[static_cast<size_t>(current)];
    // Most frames of most animators end here: kept apart from the walk over the transitions so
    // that it is inlined into the frame's update.
    if (!conditionsChanged && !state.leavesOnExitTime)
        return false;
    return TakeTransition(state);
}

// Takes the first transition in `leaving` whose exit time and conditions all hold, so that order
// is the priority.
bool Animator::TakeTransition(const AnimatorController::State& state) {
    const AnimationClip& clip = state.clip;
    float normalized = stateTime / clip.length;
    for (int index : state.leaving) {
        const AnimatorController::Transition& transition = played->transitions[static_cast<size_t>(index)];
        if (transition.exitTime >= 0) {
            // In a looping clip an exit time below 1 is tested within the current cycle: with
            // 0.75, a normalized time of 2.8 gives 0.8 and passes, while 2.5 gives 0.5 and waits.
            float reached =
                clip.loop && transition.exitTime < 1 ? normalized - std::floor(normalized) : normalized;
            if (reached < transition.exitTime)
                continue;
        } else if (!conditionsChanged) {
            continue; // found false with these very values
        }
        bool met = true;
        for (const AnimatorController::Condition& condition : transition.conditions) {
            const Value& value = values[static_cast<size_t>(condition.parameter)];
            switch (condition.mode) {
            case AnimatorConditionMode::If:
                met = value.flag;
                break;
            case AnimatorConditionMode::IfNot:
                met = !value.flag;
                break;
            case AnimatorConditionMode::Greater:
                met = value.number > condition.threshold;
                break;
            case AnimatorConditionMode::Less:
                met = value.number < condition.threshold;
                break;
            }
            if (!met)
                break;
        }
        if (!met)
            continue;
        // Triggers are used up only by the transition taken; one that fails on another condition
        // leaves them set.
        for (const AnimatorController::Condition& condition : transition.conditions)
            if (played->parameters[static_cast<size_t>(condition.parameter)].type ==
                AnimatorParameterType::Trigger)
                values[static_cast<size_t>(condition.parameter)].flag = false;
        Enter(transition.to, 0);
        return true;
    }
    // Transitions without an exit time need no new test until a setter or Enter raises this again.
    conditionsChanged = false;
    return false;
}

inline void Animator::FireEvents(float from, float to) {
    const AnimationClip& clip = played->states[static_cast<size_t>(current)].clip;
    bool includeStart = freshState;
    // Cleared before delivery, because a handler may call Play, and the flag its Enter sets must
    // last until the next call.
    freshState = false;
    if (clip.events.empty() || to < from)
        return;
    DeliverEvents(clip, from, to, includeStart);
}

void Animator::DeliverEvents(const AnimationClip& clip, float from, float to, bool includeStart) {
    int state = current;
    // Ranges exclude their start, so adjoining frames don't share an event: one at 0.5 fires in
    // the frame from 0.4 to 0.5, not in the one from 0.5 to 0.6.
    auto due = [&](float at) { return (includeStart ? at >= from : at > from) && at <= to; };
    auto deliver = [&](const AnimationEvent& event) {
        for (const auto& component : gameObject().Components())
            if (component->isActiveAndEnabled())
                if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(component.get()))
                    receiver->OnAnimationEvent(event);
        // A handler may have stopped the animator or sent it to another state.
        return isActiveAndEnabled() && current == state;
    };
    if (!clip.loop) {
        for (const AnimationEvent& event : clip.events)
            if (due(event.time) && !deliver(event))
                return;
        return;
    }
    // A looping clip delivers its events once per cycle passed, at most a few cycles a frame.
    float length = clip.length;
    int firstCycle = static_cast<int>(std::floor(from / length));
    // With length 1, a frame from 0.5 to 10.2 visits cycles 0 to 4 and drops the events of later
    // ones.
    int lastCycle = std::min(static_cast<int>(std::floor(to / length)), firstCycle + 4);
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle)
        for (const AnimationEvent& event : clip.events)
            if (due(static_cast<float>(cycle) * length + event.time) && !deliver(event))
                return;
}

void Animator::ApplyPose(float step) {
    const AnimationClip& clip = played->states[static_cast<size_t>(current)].clip;
    float t = Mathf::Clamp(stateTime, 0.0f, clip.length);
    // Within the first cycle the remainder is the time itself; fmod is exact, so this is too.
    if (clip.loop && t >= clip.length)
        t = clip.Wrap(std::max(stateTime, 0.0f));
    touchesSecond = false;
    if (sprite && !clip.frames.empty()) {
        const size_t frames = clip.frames.size();
        size_t shown = 0;
        // Finds the last frame already begun, given ascending times: with frames at 0, 0.1 and
        // 0.2, a time of 0.15 shows frame 1.
        for (size_t k = 1; k < frames; ++k)
            if (clip.frames[k].time <= t)
                shown = k;
        const Sprite* value = clip.frames[shown].sprite;
        // An animator behind the head does not track what the renderer shows, so it sets the
        // sprite each time and wants the renderer again next frame.
        if (posedFrame == NotPosing) {
            sprite->SetSprite(value);
            touchesSecond = true;
        } else if (posedFrame != shown) {
            sprite->Pose(value);
            // An index not below Unposed is recorded as Unposed, so that frame is posed again each
            // time instead of being mistaken for another.
            posedFrame = shown < Unposed ? static_cast<uint8_t>(shown) : Unposed;
        }
        // The renderer is wanted next frame when this one's step would carry the time past the
        // shown frame's end (or the pose is unknown).
        if (posedFrame == Unposed || step < 0)
            touchesSecond = true;
        else if (shown + 1 < frames)
            touchesSecond = t + step >= clip.frames[shown + 1].time;
        else if (clip.loop && frames > 1)
            touchesSecond = t + step >= clip.length;
    }
    if (clip.curves.empty())
        return;
    if (!place)
        place = &transform();
    // The curves are gathered first and each animated channel of the transform written once;
    // the transform ignores writes of the value it holds.
    Vector3 position = place->localPosition(), scale = place->localScale();
    // The rotation is built from these copies, not read back from the members just stored in
    // two parts: a load that spans two recent stores waits for both to reach the cache.
    float z = turnZ, w = turnW;
    bool moved = false, scaled = false, turned = false;
    for (const AnimationClip::Curve& curve : clip.curves) {
        float value = curve.Evaluate(t);
        switch (curve.property) {
        case AnimatedProperty::PositionX:
            position.x = value;
            moved = true;
            break;
        case AnimatedProperty::PositionY:
            position.y = value;
            moved = true;
            break;
        case AnimatedProperty::ScaleX:
            scale.x = value;
            scaled = true;
            break;
        case AnimatedProperty::ScaleY:
            scale.y = value;
            scaled = true;
            break;
        case AnimatedProperty::RotationZ:
            if (std::bit_cast<uint32_t>(value) != std::bit_cast<uint32_t>(turnedDegrees)) {
                turnedDegrees = value;
                Quaternion turn = Quaternion::AroundZ(value);
                turnZ = z = turn.z;
                turnW = w = turn.w;
            }
            // Set even for a repeated angle, since other code may have turned the transform after
            // the last write.
            turned = true;
            break;
        case AnimatedProperty::ColorA:
            if (sprite) {
                Color c = sprite->color();
                sprite->SetColor(Color{c.r, c.g, c.b, value});
                touchesSecond = true;
            }
            break;
        case AnimatedProperty::Dissolve:
            if (sprite) {
                sprite->SetFloat(SpriteRenderer::dissolveId, value);
                touchesSecond = true;
            }
            break;
        }
    }
    if (moved)
        place->SetLocalPosition(position);
    if (scaled)
        place->SetLocalScale(scale);
    if (turned)
        place->SetLocalRotation(Quaternion{0, 0, z, w});
}

void Animator::Update(float deltaSeconds) {
    if (!played || current < 0)
        return;
    // Parameters set since the last frame act before time moves. The empty range delivers just the
    // events at the new state's start; their handlers may clear the controller, hence the second
    // check below.
    if (TryTransitions())
        FireEvents(stateTime, stateTime);
    if (!played || current < 0)
        return;
    // Read after the transition, so the new state's speed applies. A negative step runs the clip
    // backwards, which delivers no events.
    float step = deltaSeconds * playbackSpeed * played->states[static_cast<size_t>(current)].speed;
    float before = stateTime;
    stateTime += step;
    FireEvents(before, stateTime);
    ApplyPose(step);
    // Catches exit times reached by this very step. The new state starts at 0, without the
    // overshoot, and is posed at once so the frame does not end on the old state's pose.
    if (TryTransitions()) {
        FireEvents(stateTime, stateTime);
        ApplyPose(step);
    }
}

void Animator::OnEnable() {
    Engine::Current().System<RenderSystem>().AddAnimated(*this);
    Rebind();
}

void Animator::OnDisable() {
    // Time, values and the renderer binding stay as they are; the next OnEnable resets them
    // through Rebind.
    Engine::Current().System<RenderSystem>().RemoveAnimated(*this);
}

void Animator::Animate() {
    Update(mode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

} // namespace Quellhorn::Engine
