/*
 * Runs a small state machine over named states: one current state with its clock and, during a
 * cross-fade, the previous state with a clock of its own. Play, CrossFade and SetTrigger look the
 * name up with Find and hand over to Enter, which sets up or cancels the fade. Update passes frame
 * time to Advance, which moves both clocks, ends a finished fade and steps into a state's "next";
 * pose() then reads the result without changing it. An empty previous_ means that no fade is
 * running. States have to be added before they can be played by name.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

// A bad entry is reported and skipped, or keeps its default for the bad field, and loading goes on
// with the rest.
void Animator::Load(FieldReader& fields) {
    const Json& j = fields.json();
    if (auto it = j.find("states"); it != j.end()) {
        if (!it->is_array()) {
            fields.Error("states", "expected an array of states");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& s = (*it)[i];
                std::string key = "states[" + std::to_string(i) + "]";
                if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
                    s["name"].get<std::string>().empty()) {
                    fields.Error(key, "expected an object with a non-empty \"name\"");
                    continue;
                }
                AnimState state;
                state.name = s["name"].get<std::string>();
                // The first definition of a name wins; later ones are dropped here because
                // AddState itself does not check.
                if (HasState(state.name)) {
                    fields.Error(key, "state \"" + state.name + "\" is defined twice");
                    continue;
                }
                if (s.contains("length")) {
                    if (!s["length"].is_number() || !(s["length"].get<float>() > 0))
                        fields.Error(key + ".length",
                                     "must be a number of seconds above 0; using 1");
                    else
                        state.length = s["length"].get<float>();
                }
                if (s.contains("loop")) {
                    if (s["loop"].is_boolean())
                        state.loop = s["loop"].get<bool>();
                    else
                        fields.Error(key + ".loop", "expected true or false");
                }
                if (s.contains("next")) {
                    if (s["next"].is_string())
                        state.next = s["next"].get<std::string>();
                    else
                        fields.Error(key + ".next", "expected a state name");
                }
                AddState(std::move(state));
            }
        }
    }
    // Checked once all states are in, since "next" may name a state further down the list. An
    // unknown name is kept, and Advance then treats the state as having no next one.
    for (const AnimState& s : states_)
        if (!s.next.empty() && !HasState(s.next))
            fields.Error("states",
                         "state \"" + s.name + "\" goes on to unknown state \"" + s.next + "\"");
    std::string def;
    // An unknown default leaves the one AddState chose, the first state added.
    if (fields.Read("default", def)) {
        if (HasState(def))
            default_ = def;
        else
            fields.Error("default", "no state named \"" + def + "\"");
    }
    fields.Read("speed", speed);
    // AddState has already made the first state current. With states Idle and Run and "default":
    // "Run", current_ is still Idle up to here.
    if (!default_.empty())
        current_ = default_;
}

// A state already chosen by Load, AddState or an earlier Play is kept, along with its time.
void Animator::Awake() {
    if (current_.empty() && !default_.empty())
        Play(default_);
}

void Animator::AddState(AnimState state) {
    // normalizedTime and pose divide by the length, so it must be above 0. The negated test also
    // catches NaN, which "length <= 0" would let through.
    if (!(state.length > 0))
        state.length = 1.0f;
    // The name has to be read before the state is moved into the list below.
    if (default_.empty())
        default_ = state.name;
    bool first = states_.empty();
    states_.push_back(std::move(state));
    if (first && current_.empty())
        current_ = states_.back().name;
}

bool Animator::HasState(std::string_view name) const {
    return Find(name) != nullptr;
}

// Returns the first match, or null. The pointer goes into states_, so a later AddState may
// invalidate it.
const AnimState* Animator::Find(std::string_view name) const {
    for (const AnimState& s : states_)
        if (s.name == name)
            return &s;
    return nullptr;
}

void Animator::Enter(const AnimState& state, float fadeSeconds) {
    if (fadeSeconds > 0 && !current_.empty()) {
        // The swap hands the old name over without copying it. If a fade was already running, its
        // outgoing state is dropped at once and the state being left now fades from full weight.
        previous_.swap(current_);
        // Must come before time_ is reset, so the outgoing state goes on from the pose it had.
        previousTime_ = time_;
        fadeLength_ = fadeSeconds;
        fadeElapsed_ = 0;
    } else {
        previous_.clear();
        fadeLength_ = fadeElapsed_ = 0;
    }
    current_.assign(state.name);
    time_ = 0;
}

void Animator::Play(std::string_view state) {
    const AnimState* s = Find(state);
    if (!s) {
        Log::Warning("animator on \"{}\" has no state \"{}\"", gameObject().name(), state);
        return;
    }
    // A looping state keeps its time, but a fade still running into it is cut short, so it shows
    // at full weight at once. CrossFade lets such a fade finish.
    if (s->loop && current_ == state) {
        previous_.clear();
        return;
    }
    Enter(*s, 0);
}

// Zero or negative seconds switch at once, as Play does. A non-looping state that is already
// current starts over and fades from its own old pose.
void Animator::CrossFade(std::string_view state, float seconds) {
    const AnimState* s = Find(state);
    if (!s) {
        Log::Warning("animator on \"{}\" has no state \"{}\"", gameObject().name(), state);
        return;
    }
    if (s->loop && current_ == state)
        return;
    Enter(*s, seconds);
}

// A trigger that names a state is used up immediately and never stays set. Any other is stored
// once, however often it is set, until ResetTrigger removes it or a later call finds a state of
// that name.
void Animator::SetTrigger(std::string_view trigger) {
    if (const AnimState* s = Find(trigger)) {
        ResetTrigger(trigger);
        if (s->loop && current_ == trigger)
            return;
        Enter(*s, transitionSeconds);
        return;
    }
    if (!IsTriggerSet(trigger))
        triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase_if(triggers_, [&](const std::string& t) { return t == trigger; });
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::any_of(triggers_.begin(), triggers_.end(),
                       [&](const std::string& t) { return t == trigger; });
}

void Animator::Update() {
    Advance(Time::deltaTime());
}

// Fades run on scaled time too: at speed 2 a fade of 0.1 s is over after 0.05 s. A zero or
// negative step changes nothing, so speed 0 freezes the pose and any fade.
void Animator::Advance(float seconds) {
    float dt = seconds * speed;
    if (!(dt > 0))
        return;
    // Done before the state change below, so a fade that starts in this step does not also lose
    // this step's time.
    if (!previous_.empty()) {
        previousTime_ += dt;
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeLength_) {
            previous_.clear();
            fadeLength_ = fadeElapsed_ = 0;
        }
    }
    const AnimState* s = Find(current_);
    if (!s)
        return;
    time_ += dt;
    if (!s->loop && time_ >= s->length) {
        if (const AnimState* next = s->next.empty() ? nullptr : Find(s->next)) {
            // The time past the end is carried into the next state. With length 1.2, time 1.15 and
            // a step of 0.1, time_ reaches 1.25: the old state fades from 1.2 and the next one
            // starts at 0.05. That value is set after Enter, which zeroes time_. One call enters
            // at most one next state.
            float over = time_ - s->length;
            time_ = s->length;
            Enter(*next, transitionSeconds);
            time_ = over;
        } else {
            time_ = s->length;
        }
    }
}

float Animator::normalizedTime() const {
    const AnimState* s = Find(current_);
    if (!s)
        return 0;
    float t = time_ / s->length;
    return s->loop ? t : std::min(t, 1.0f);
}

// The names in the pose are views of this animator's own strings, so use it before the state
// changes again.
AnimPose Animator::pose() const {
    AnimPose p;
    p.state = current_;
    p.time = time_;
    p.normalizedTime = normalizedTime();
    if (!previous_.empty()) {
        p.previousState = previous_;
        const AnimState* s = Find(previous_);
        float t = s ? previousTime_ / s->length : 0;
        p.previousNormalizedTime = s && !s->loop ? std::min(t, 1.0f) : t;
        // The weight falls linearly: 0.025 s into a fade of 0.1 s it is 0.75.
        p.previousWeight =
            fadeLength_ > 0 ? std::clamp(1 - fadeElapsed_ / fadeLength_, 0.0f, 1.0f) : 0;
    }
    return p;
}

}  // namespace Engine
