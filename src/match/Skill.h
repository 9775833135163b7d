#pragma once

namespace Tovu {

class CharacterComp;

// How a skill behaves between uses, which decides the faces of the player's skill button.
enum class SkillKind {
    None,    // character 1 of either side: no skill
    Timed,   // an effect that runs for EffectTime() seconds, then recharges
    Armed,   // survivor 3's gun: arms itself when charged and is spent when it fires
    Shield,  // survivor 4's shield: armed from the start, spent by the first hit, no recharge
    Blink,   // hitman 2's blink: a use moves the hitman only when the marker can be reached
};

// A character's special skill. The character owns one, made from its skin id, and routes the
// moments a skill cares about to it; the player's skill button and the bots' refill timers fire
// it through Use().
class Skill {
public:
    virtual ~Skill() = default;

    virtual SkillKind Kind() const { return SkillKind::None; }
    // Seconds a full recharge takes (0: it never recharges).
    virtual float ChargeTime() const { return 0; }
    // Seconds an activated effect is shown as in use (0: not a timed effect).
    virtual float EffectTime() const { return 0; }
    // Whether a use now would take effect (the blink: whether its marker can be reached).
    virtual bool CanUse() const { return Kind() != SkillKind::None; }
    // Fires the skill.
    virtual void Use() {}
    // Ends a running effect or disarms the skill; a bot's refill timer starts again.
    virtual void Stop() {}
    // An effect runs, or the skill is armed.
    virtual bool InUse() const { return false; }
    // Seconds left of the running effect (0 when none runs).
    virtual float RemainingTime() const { return 0; }
};

// A skill on a character, whose effect timer and bot refill timer are the character's.
class CharacterSkill : public Skill {
public:
    bool InUse() const override;
    float RemainingTime() const override;

protected:
    explicit CharacterSkill(CharacterComp& owner) : c_(owner) {}
    // Starts a bot's refill timer; the player's recharge is the skill button's.
    void Refill(float seconds);
    // A bot takes over: its refill timer runs from a full recharge.
    void ArmRefill(float seconds);

private:
    CharacterComp& c_;
};

}  // namespace Tovu
