#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

// One state of an animator, as a template defines it:
//   { "type": "Animator", "states": [ { "name": "Idle", "length": 1.0, "loop": true }, ... ],
//     "default": "Idle" }
// A state that does not loop holds its last pose when it ends, or cross-fades into "next" when
// one is named ({ "name": "ShakeHand", "length": 1.2, "loop": false, "next": "Idle" }).
struct AnimState {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = true;
    std::string next;  // entered when a non-looping state ends; empty holds the last pose
};

// What the renderer needs to pose a model this frame: the current state and how far into it,
// and the state being faded out with the weight that remains on it.
struct AnimPose {
    std::string_view state;
    float time = 0;                  // seconds in the current state
    float normalizedTime = 0;        // time / length; keeps growing past 1 for looping states
    std::string_view previousState;  // empty when no cross-fade is running
    float previousNormalizedTime = 0;
    float previousWeight = 0;  // 1 at the start of a cross-fade, 0 at its end
};

// Named states with lengths and loop flags, cross-faded by name; the renderer turns the pose
// into procedural motion (run bob, lying down, climbing hop, attack lunge, stunned spin).
// Asking for a looping state that is already playing keeps it running; a non-looping one starts
// over. Unknown state names are reported in the log and change nothing.
class Animator : public Component {
public:
    void Load(FieldReader& fields) override;
    void Awake() override;
    void Update() override;

    void AddState(AnimState state);
    const std::vector<AnimState>& states() const { return states_; }
    bool HasState(std::string_view name) const;

    // Switches at once, from the start of the state.
    void Play(std::string_view state);
    // Blends from the current state into `state` over `seconds`.
    void CrossFade(std::string_view state, float seconds);
    // Sets a trigger; a state whose name matches fires at once (transitions are by name).
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    const std::string& currentStateName() const { return current_; }
    const std::string& defaultState() const { return default_; }
    bool isInTransition() const { return !previous_.empty(); }
    float normalizedTime() const;
    AnimPose pose() const;
    // Advances by `seconds` of animation time (Update does this with the frame time).
    void Advance(float seconds);
    // Playback speed multiplier (1 = as authored).
    float speed = 1.0f;
    // Blend time of a fired trigger and of the step into a state's "next".
    float transitionSeconds = 0.1f;

private:
    const AnimState* Find(std::string_view name) const;
    void Enter(const AnimState& state, float fadeSeconds);
    std::string default_;
    std::vector<AnimState> states_;
    std::vector<std::string> triggers_;
    std::string current_;
    std::string previous_;
    float time_ = 0;
    float previousTime_ = 0;
    float fadeLength_ = 0;
    float fadeElapsed_ = 0;
};

}  // namespace Engine
