#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Animator;
struct AnimPose;

// Moves a model built from primitives the way its animator's state asks, in code: a bob while
// running, a sway while idle, lying down when downed, a hop while climbing, a lunge when
// attacking, a spin when stunned. It sits on the same object as the Animator (the model under
// the character root that navigation and physics move) and poses that object, and optionally
// its limbs, relative to the pose they had when it woke. Cross-fades blend the two motions.
//
//   { "type": "ProceduralMotion", "amount": 1, "bob": 0.12, "stepRate": 2.4,
//     "limbs": { "leftArm": "ArmL", "rightArm": "ArmR", "leftLeg": "LegL", "rightLeg": "LegR" },
//     "styles": { "CureLoop": "Bow" } }     // state name -> style, over the built-in guesses
class ProceduralMotion : public Component {
public:
    enum class Style : std::uint8_t {
        None,       // the rest pose
        Idle,       // breathing and a slow sway
        Walk,       // a gentle bob
        Run,        // bouncing steps with a forward lean
        Lie,        // falls over backwards and stays down
        GetUp,      // back up from lying, over the state's length
        Hop,        // a jump per cycle (climbing over a threshold)
        Lunge,      // out and back along forward (attack, shot)
        Spin,       // turns round and wobbles (dizzy, stunned)
        Flinch,     // knocked back, then upright
        Cheer,      // happy hops
        Stomp,      // angry rocking
        Bow,        // leans over (curing a team-mate)
        Transform,  // whirls and swells (turning into the hitman)
    };

    // The style for a state name: the "styles" table first, then guesses by name ("Run",
    // "Die", "SlideDown", "Climb", "Attack", "GetDizziness", ...), else None.
    Style StyleFor(std::string_view state) const;
    static Style GuessStyle(std::string_view state);
    static bool ParseStyle(std::string_view name, Style& out);

    // How far the model is moved from its rest pose.
    struct Offset {
        Vector3 position{0};  // model units, in the rest orientation
        float pitch = 0;      // degrees about the model's right axis (+ leans forward)
        float yaw = 0;        // degrees about its up axis
        float roll = 0;       // degrees about its forward axis
        Vector3 scale{1};
        float limbSwing = 0;  // degrees; arms and legs swing opposite ways
        static Offset Lerp(const Offset& a, const Offset& b, float t);
    };
    // The offset of `style` at `seconds` into the state (`normalized` = seconds / length).
    Offset Evaluate(Style style, float seconds, float normalized) const;
    // Both states of a pose, blended by the cross-fade weight.
    Offset Evaluate(const AnimPose& pose) const;

    float amount = 1;
    float bob = 0.12f;
    float stepRate = 2.4f;  // steps per second while running
    float lieLift = 0.25f;  // raises a lying model so it rests on the floor, not in it

    void Load(FieldReader& fields) override;
    void Awake() override;
    void LateUpdate() override;

private:
    struct Limb {
        std::string path;
        Transform* transform = nullptr;
        Quaternion rest{1, 0, 0, 0};
        float side = 1;  // +1 swings with the left arm, -1 against it
    };
    void Apply(const Offset& o);
    std::vector<std::pair<std::string, Style>> styles_;
    std::vector<Limb> limbs_;
    Vector3 restPosition_{0};
    Quaternion restRotation_{1, 0, 0, 0};
    Vector3 restScale_{1};
    bool rested_ = false;
};

}  // namespace Engine
