/*
 * Turns the animator's pose into a small movement of a model, without any keyframes. Every
 * LateUpdate takes the current pose, maps its state name to a style, computes an offset for that
 * style from the time in the state, blends in the outgoing state while a cross-fade lasts, and
 * writes the result to the object and its limbs. The offsets are functions of time and the tuning
 * fields alone, and they are applied to the rest pose captured in Awake, so nothing accumulates
 * from frame to frame. Load has to run before Awake, which resolves the limb paths that Load
 * collects.
 */
#include "engine/render/ProceduralMotion.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

namespace Engine {
namespace {

// Ignores case, so "getup" is found in "PlayerGetUp". The cast to unsigned char is needed because
// std::tolower is undefined for negative char values, which non-ASCII bytes can be.
bool Contains(std::string_view haystack, std::string_view needle) {
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                          [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    return it != haystack.end();
}

// Eases in and out with zero slope at both ends: 0.25 gives 0.156, 0.5 gives 0.5. The clamp lets
// callers pass a time that runs on past the end, and the result then stays at 1.
float Smooth(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}

constexpr float kTau = 2 * Mathf::PI;

// ParseStyle matches these names exactly, including case. The error text in Load spells out the
// same list, so a new style has to be added in both places.
constexpr std::pair<const char*, ProceduralMotion::Style> kStyleNames[] = {
    {"None", ProceduralMotion::Style::None},   {"Idle", ProceduralMotion::Style::Idle},
    {"Walk", ProceduralMotion::Style::Walk},   {"Run", ProceduralMotion::Style::Run},
    {"Lie", ProceduralMotion::Style::Lie},     {"GetUp", ProceduralMotion::Style::GetUp},
    {"Hop", ProceduralMotion::Style::Hop},     {"Lunge", ProceduralMotion::Style::Lunge},
    {"Spin", ProceduralMotion::Style::Spin},   {"Flinch", ProceduralMotion::Style::Flinch},
    {"Cheer", ProceduralMotion::Style::Cheer}, {"Stomp", ProceduralMotion::Style::Stomp},
    {"Bow", ProceduralMotion::Style::Bow},     {"Transform", ProceduralMotion::Style::Transform},
};

}  // namespace

// Leaves `out` untouched when the name is unknown, so callers may read it only after a true
// result.
bool ProceduralMotion::ParseStyle(std::string_view name, Style& out) {
    for (const auto& [n, s] : kStyleNames)
        if (name == n) {
            out = s;
            return true;
        }
    return false;
}

// The first matching group wins, so a name that fits several takes the earliest: "RunAttack"
// lunges rather than runs, and "JumpDown" lies down rather than hops. Matches are plain
// substrings, so a short word such as "hit" or "win" also matches inside longer ones; the "styles"
// table overrides a guess that comes out wrong.
ProceduralMotion::Style ProceduralMotion::GuessStyle(std::string_view s) {
    // Order matters: "GetUp" before anything with "up", "SlideDown" is a fall.
    if (Contains(s, "getup") || Contains(s, "standup"))
        return Style::GetUp;
    if (Contains(s, "die") || Contains(s, "dead") || Contains(s, "lie") || Contains(s, "down") ||
        Contains(s, "fall"))
        return Style::Lie;
    if (Contains(s, "dizz") || Contains(s, "stun"))
        return Style::Spin;
    if (Contains(s, "climb") || Contains(s, "jump") || Contains(s, "hop"))
        return Style::Hop;
    if (Contains(s, "attack") || Contains(s, "shoot") || Contains(s, "lunge"))
        return Style::Lunge;
    if (Contains(s, "damage") || Contains(s, "hit"))
        return Style::Flinch;
    if (Contains(s, "win") || Contains(s, "showoff") || Contains(s, "cheer"))
        return Style::Cheer;
    if (Contains(s, "angry") || Contains(s, "fail"))
        return Style::Stomp;
    if (Contains(s, "cure") || Contains(s, "heal"))
        return Style::Bow;
    if (Contains(s, "change"))
        return Style::Transform;
    if (Contains(s, "run"))
        return Style::Run;
    if (Contains(s, "walk"))
        return Style::Walk;
    if (Contains(s, "idle"))
        return Style::Idle;
    return Style::None;
}

// Table entries must equal the state name exactly, and the first of several equal names wins. An
// entry mapped to None also counts as a match, which is how a state is kept still although its
// name would be guessed as something else.
ProceduralMotion::Style ProceduralMotion::StyleFor(std::string_view state) const {
    for (const auto& [name, style] : styles_)
        if (name == state)
            return style;
    return GuessStyle(state);
}

ProceduralMotion::Offset ProceduralMotion::Offset::Lerp(const Offset& a, const Offset& b, float t) {
    Offset o;
    o.position = a.position + (b.position - a.position) * t;
    o.pitch = Mathf::LerpUnclamped(a.pitch, b.pitch, t);
    // Yaw takes the short way round because Spin lets it grow without limit. After 10 seconds at
    // amount 1 it is 5400 degrees, exactly 15 turns, and a plain blend to 0 would unwind all of
    // them during the fade.
    o.yaw = a.yaw + Mathf::DeltaAngle(a.yaw, b.yaw) * t;
    o.roll = Mathf::LerpUnclamped(a.roll, b.roll, t);
    o.scale = a.scale + (b.scale - a.scale) * t;
    o.limbSwing = Mathf::LerpUnclamped(a.limbSwing, b.limbSwing, t);
    return o;
}

// `t` is seconds and `n` is the fraction of the state's length. Styles driven by `t` keep their
// pace whatever the length; those driven by `n` stretch to fit it. `amount` scales most terms, but
// not the lying pose or the whirl of Transform, which have to reach fixed angles.
ProceduralMotion::Offset ProceduralMotion::Evaluate(Style style, float t, float n) const {
    Offset o;
    float k = amount;
    switch (style) {
        case Style::None:
            break;
        case Style::Idle: {
            float breathe = std::sin(t * kTau * 0.5f);
            o.scale = {1 - 0.01f * breathe * k, 1 + 0.025f * breathe * k, 1 - 0.01f * breathe * k};
            o.roll = 2.5f * k * std::sin(t * kTau * 0.3f);
            break;
        }
        case Style::Walk:
        case Style::Run: {
            bool run = style == Style::Run;
            float rate = run ? stepRate : stepRate * 0.6f;
            // The absolute sine repeats every half turn, so at 2.4 steps per second a bounce lasts
            // about 0.42 seconds. Roll and limb swing use the signed sine, whose period is two
            // steps, so they change side with each step.
            float phase = t * rate * Mathf::PI;  // one bounce per step
            o.position.y = bob * k * (run ? 1.0f : 0.45f) * std::fabs(std::sin(phase));
            o.pitch = (run ? 10.0f : 3.0f) * k;
            o.roll = (run ? 5.0f : 3.0f) * k * std::sin(phase);
            // Squash on landing, stretch in the air.
            float air = std::fabs(std::sin(phase));
            // At amount 1 the model is 0.95 high and 1.04 wide on the ground, and 1.03 high at
            // normal width at the top of the bounce.
            o.scale = {1 + 0.04f * k * (1 - air), 1 - 0.05f * k * (1 - air) + 0.03f * k * air,
                       1 + 0.04f * k * (1 - air)};
            o.limbSwing = (run ? 40.0f : 22.0f) * k * std::sin(phase);
            break;
        }
        case Style::Lie: {
            // The fall takes 0.35 seconds however long the state is, then the clamp in Smooth
            // holds the model down.
            float f = Smooth(t / 0.35f);
            o.pitch = -90.0f * f;
            o.position.y = lieLift * f;
            o.limbSwing = 10.0f * f;
            break;
        }
        case Style::GetUp: {
            // Starts at the pitch and lift where Lie ends, so the model does not jump between the
            // two, and reaches the rest pose as the state ends.
            float f = 1 - Smooth(n);
            o.pitch = -90.0f * f;
            o.position.y = lieLift * f;
            break;
        }
        case Style::Hop: {
            // Only the fraction is kept, so a looping state hops again in each cycle. 4f(1-f) is a
            // parabola peaking at 1 halfway: n = 1.25 gives f = 0.25 and a height of 0.45 at
            // amount 1.
            float f = n - std::floor(n);
            o.position.y = 0.6f * k * 4 * f * (1 - f);
            o.pitch = 12.0f * k * std::sin(f * Mathf::PI);
            o.limbSwing = -30.0f * k * std::sin(f * Mathf::PI);
            break;
        }
        case Style::Lunge: {
            // Clamped rather than wrapped, so a state held past its end stays back at rest instead
            // of lunging again.
            float f = Mathf::Clamp01(n);
            float out = std::sin(f * Mathf::PI);
            o.position.z = 0.45f * k * out;
            o.pitch = 20.0f * k * out;
            o.limbSwing = -60.0f * k * out;
            break;
        }
        case Style::Spin:
            // One and a half turns per second at amount 1. Roll and pitch run a quarter cycle
            // apart, so the tilt circles round instead of rocking along one line.
            o.yaw = 540.0f * k * t;
            o.roll = 8.0f * k * std::sin(t * kTau * 1.5f);
            o.pitch = 6.0f * k * std::cos(t * kTau * 1.5f);
            break;
        case Style::Flinch: {
            float f = Mathf::Clamp01(n);
            // Full strength on the first frame, then a quick recovery: halfway through the state a
            // quarter remains, a pitch of -4.5 degrees at amount 1.
            float hit = (1 - f) * (1 - f);
            o.pitch = -18.0f * k * hit;
            o.roll = 6.0f * k * hit * std::sin(t * kTau * 6);
            o.position.z = -0.15f * k * hit;
            break;
        }
        case Style::Cheer: {
            float phase = t * 2.0f;
            float f = phase - std::floor(phase);
            o.position.y = 0.35f * k * 4 * f * (1 - f);
            o.yaw = 12.0f * k * std::sin(t * kTau);
            o.limbSwing = -120.0f * k;
            break;
        }
        case Style::Stomp:
            o.roll = 9.0f * k * std::sin(t * kTau * 3);
            o.position.y = 0.06f * k * std::fabs(std::sin(t * kTau * 3));
            o.pitch = 6.0f * k;
            break;
        case Style::Bow:
            // Leans over within 0.4 seconds, then stays there with a slow nod of 3 degrees either
            // way.
            o.pitch = 28.0f * k * Smooth(t / 0.4f) + 3.0f * k * std::sin(t * kTau);
            break;
        case Style::Transform: {
            float f = Mathf::Clamp01(n);
            // Three whole turns, so the model ends facing the way it began. Scaling this by
            // `amount` would break that: at 0.5 it would end up facing backwards.
            o.yaw = 1080.0f * Smooth(f);
            float swell = std::sin(f * Mathf::PI);
            o.scale = Vector3(1 + 0.3f * k * swell);
            o.position.y = 0.3f * k * swell;
            break;
        }
    }
    return o;
}

ProceduralMotion::Offset ProceduralMotion::Evaluate(const AnimPose& pose) const {
    Offset now = Evaluate(StyleFor(pose.state), pose.time, pose.normalizedTime);
    if (pose.previousState.empty() || pose.previousWeight <= 0)
        return now;
    // The outgoing state keeps moving through the fade; its seconds come from its own length.
    float prevSeconds = pose.previousNormalizedTime;
    if (auto* anim = GetComponent<Animator>())
        for (const auto& s : anim->states())
            if (s.name == pose.previousState)
                prevSeconds = pose.previousNormalizedTime * s.length;
    Offset before =
        Evaluate(StyleFor(pose.previousState), prevSeconds, pose.previousNormalizedTime);
    // The weight is the share of the outgoing state, so it is the second operand: at 1 the old
    // motion shows alone, and at 0.25 the new one has three quarters.
    return Offset::Lerp(now, before, Mathf::Clamp01(pose.previousWeight));
}

// Entries are appended to the tables, not replaced. A bad entry is reported and skipped while the
// rest of its object still loads.
void ProceduralMotion::Load(FieldReader& f) {
    f.Read("amount", amount);
    f.Read("bob", bob);
    f.Read("stepRate", stepRate);
    f.Read("lieLift", lieLift);
    const Json& j = f.json();
    if (auto it = j.find("styles"); it != j.end()) {
        if (!it->is_object()) {
            f.Error("styles", "expected an object of state name -> style");
        } else {
            for (auto s = it->begin(); s != it->end(); ++s) {
                Style style;
                if (!s.value().is_string() || !ParseStyle(s.value().get<std::string>(), style)) {
                    f.Error("styles", "\"" + s.key() +
                                          "\": not a style (None, Idle, Walk, Run, Lie, GetUp, "
                                          "Hop, Lunge, Spin, Flinch, Cheer, Stomp, Bow, "
                                          "Transform)");
                    continue;
                }
                styles_.emplace_back(s.key(), style);
            }
        }
    }
    if (auto it = j.find("limbs"); it != j.end()) {
        if (!it->is_object()) {
            f.Error("limbs", "expected an object of leftArm/rightArm/leftLeg/rightLeg -> path");
        } else {
            // The sign pairs each arm with the opposite leg, as in a natural walk: the left arm
            // swings with the right leg. A side of 0 below marks a key that is none of the four.
            const std::pair<const char*, float> slots[] = {
                {"leftArm", 1}, {"rightArm", -1}, {"leftLeg", -1}, {"rightLeg", 1}};
            for (auto l = it->begin(); l != it->end(); ++l) {
                float side = 0;
                for (const auto& [name, s] : slots)
                    if (l.key() == name)
                        side = s;
                if (side == 0 || !l.value().is_string()) {
                    f.Error("limbs", "\"" + l.key() +
                                         "\": use leftArm, rightArm, leftLeg or rightLeg with a "
                                         "child path");
                    continue;
                }
                limbs_.push_back({l.value().get<std::string>(), nullptr, Quat::Identity(), side});
            }
        }
    }
}

void ProceduralMotion::Awake() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    restScale_ = transform().localScale();
    rested_ = true;
    for (Limb& l : limbs_) {
        // A path that finds nothing leaves the pointer null, and Apply passes over that limb.
        l.transform = transform().Find(l.path);
        if (l.transform)
            l.rest = l.transform->localRotation();
    }
}

void ProceduralMotion::Apply(const Offset& o) {
    Transform& t = transform();
    // The offset is turned by the rest rotation, not by the animated one, so a lift still points
    // along the model's resting up axis while it lies on its back.
    t.SetLocalPosition(restPosition_ + restRotation_ * o.position);
    // The rightmost turn acts first: roll, then pitch, then yaw. Yaw therefore turns the already
    // tilted model about its resting up axis.
    t.SetLocalRotation(restRotation_ * Quat::AngleAxis(o.yaw, Vec3::up) *
                       Quat::AngleAxis(o.pitch, Vec3::right) *
                       Quat::AngleAxis(o.roll, Vec3::forward));
    t.SetLocalScale(restScale_ * o.scale);
    for (Limb& l : limbs_)
        if (l.transform)
            l.transform->SetLocalRotation(l.rest *
                                          Quat::AngleAxis(o.limbSwing * l.side, Vec3::right));
}

void ProceduralMotion::LateUpdate() {
    Animator* anim = GetComponent<Animator>();
    // Before Awake the rest fields hold only their defaults, and applying an offset to them would
    // move the model to its parent's origin.
    if (!anim || !rested_)
        return;
    Apply(Evaluate(anim->pose()));
}

}  // namespace Engine
