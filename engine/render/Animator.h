#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/RenderSystem.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {

class SpriteRenderer;

// What a component implements to receive its object's animation events: the animator calls
// OnAnimationEvent on every live component of the animated object that implements it, in
// component order, with the event's function name and parameters. Receivers dispatch on the
// name (a game's events handler compares it against the names it knows).
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

// How an animator counts time.
enum class AnimatorUpdateMode : uint8_t {
    Normal = 0,       // game time: stops while the time scale is 0
    UnscaledTime = 2, // real time: for windows shown while time is stopped
};

// What an animator is playing: the state's name hash, its normalised time (1 per clip length;
// beyond 1 for looping clips that went round) and its clip's length in seconds.
struct AnimatorStateInfo {
    int nameHash = 0;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    // True when the state is the one named.
    bool IsName(std::string_view name) const;
};

// Plays a controller on its object: keeps the parameter values, the current state and its
// time, takes transitions, applies the clip's sprite frames and curves to the object's sprite
// renderer and transform, and delivers the clip's events. It advances once a frame in the
// animation step (game or real time, times `speed`); `Update` advances it by hand, and
// `Update(0)` applies the current pose and any transition due now without moving time.
// Parameters are addressed by name hashes from StringToHash, computed once per class.
class Animator : public Component, public FrameAnimated {
public:
    // The hash of a parameter or state name: the same for the same text in every process.
    static int StringToHash(std::string_view name);

    // The controller played; null plays nothing. Setting one rebinds.
    const std::shared_ptr<const AnimatorController>& controller() const { return held; }
    void SetController(std::shared_ptr<const AnimatorController> value);
    float speed() const { return playbackSpeed; }
    void SetSpeed(float value) { playbackSpeed = value; }
    AnimatorUpdateMode updateMode() const { return mode; }
    void SetUpdateMode(AnimatorUpdateMode value) { mode = value; }

    // Parameters; an unknown hash or a parameter of another type logs a warning and does nothing
    // (reads give false or 0). A trigger stays set until a transition consumes it.
    void SetTrigger(int hash);
    void ResetTrigger(int hash);
    void SetBool(int hash, bool value);
    bool GetBool(int hash) const;
    void SetFloat(int hash, float value);
    float GetFloat(int hash) const;

    // Starts state `hash` at `normalizedTime` now; an unknown state logs an error.
    void Play(int stateHash, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentStateInfo() const;
    // Back to the controller's default state at time 0 with default parameters, bound again to
    // the object's sprite renderer; the pose is applied by the next update.
    void Rebind();
    // Advances by `deltaSeconds` (before `speed`), applying the pose and delivering events.
    void Update(float deltaSeconds);

    ~Animator() override;
    void OnEnable() override;
    void OnDisable() override;
    void Animate() override;

private:
    friend class SpriteRenderer;
    // What `posedFrame` holds besides a frame's index.
    static constexpr uint8_t NotPosing = 255; // another animator poses the renderer, or none is bound
    static constexpr uint8_t Unposed = 254;   // the renderer may show anything: the next pose writes
    struct Value {
        float number = 0;
        bool flag = false;
    };
    const AnimatorController::Parameter* Find(int hash, AnimatorParameterType type, int& index) const;
    bool TryTransitions();
    bool TakeTransition(const AnimatorController::State& state);
    void Enter(int state, float normalizedTime);
    void FireEvents(float from, float to);
    void DeliverEvents(const AnimationClip& clip, float from, float to, bool includeStart);
    // Applies the pose at the current time; `step` is the clip time the frame advanced, from
    // which the next frame's need of the renderer is guessed.
    void ApplyPose(float step);
    // Forgets which frame the renderer shows: something else set its sprite.
    void ForgetPose() { posedFrame = Unposed; }
    // Joins and leaves the list of animators bound to `sprite`; the last to join poses it.
    void BindSprite();
    void UnbindSprite();

    // Store a parameter's value; a change lets the transitions on conditions be tried again.
    void SetFlag(size_t index, bool flag);
    void SetNumber(size_t index, float number);

    // What a frame of playback reads fills the rest of the cache line the FrameAnimated part
    // starts (64 bytes with it): the animation step then reads one line per animator.
    AnimatorUpdateMode mode = AnimatorUpdateMode::Normal;
    // The index of the clip frame whose sprite this animator last gave its renderer, while it
    // is the renderer's poser and nothing else has set the sprite since: a frame that shows the
    // same sprite again leaves the renderer unread. The renderer forgets it on any other write.
    uint8_t posedFrame = NotPosing;
    bool freshState : 1 = true; // events at exactly time 0 are still due
    // A transition on conditions alone can only start to hold when a parameter changed or the
    // state did; until then only transitions that wait for an exit time are tried.
    bool conditionsChanged : 1 = true;
    int current = -1;
    float stateTime = 0;                        // seconds into the current state, before wrapping
    const AnimatorController* played = nullptr; // held's controller
    float playbackSpeed = 1;
    // The last angle a curve set and its rotation (about z: the rest is 0), so that an angle held
    // between frames costs no sine.
    float turnedDegrees = 0;
    float turnZ = 0, turnW = 1;
    SpriteRenderer* sprite = nullptr;
    Transform* place = nullptr; // the object's transform, found once

    std::shared_ptr<const AnimatorController> held;
    std::vector<Value> values;
    Animator* nextBound = nullptr; // the animator bound to the same renderer before this one
};

} // namespace Quellhorn::Engine
