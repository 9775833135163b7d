#pragma once
#include <functional>
#include <vector>

#include "core/BusComponent.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Tovu::UI {

using SkillDelegate = std::function<void()>;

// The skill button of the player's character: a recharge that fills over `chargeTime`, a
// tappable charged face, an in-use face while an effect runs, then the recharge again. Each
// character wires its own callback lists at the start of the hunt (Init); the characters
// end effects early through OnSkillEnd on the bus. Tap, click, Space or gamepad A use it.
class SkillCharge : public BusComponent {
public:
    float chargeTime = 0;
    float skillTime = 0;
    bool isInuse = false;
    Engine::Ref<Engine::UI::Button> skillButton;
    Engine::Ref<Engine::UI::Image> skillUncharge, skillCharge, skillInuse;
    Engine::Ref<Engine::UI::Image> chargeFill;  // radial, 0 … 1 while recharging
    Engine::Ref<Engine::GameObject> inuseRoot, chargeRoot, chargeFullRoot;

    std::vector<SkillDelegate> OnSkillTrigger;
    std::vector<SkillDelegate> OnSkillEnd;
    std::vector<SkillDelegate> OnDeath;
    SkillDelegate OnRevive;
    Engine::Ref<Engine::Tween> chargeTween;
    Engine::Ref<Engine::Tween> effectTimer;

    // The character the button was set up for, and how often the skill went off through it
    // this match (autoplay reports both).
    bool isSurvivor = true;
    int heroId = 0;
    int skillUses = 0;

    void Init(bool isSurvivor, int id);
    void OnBtnSkillClick();
    void RechargeSkill();
    void H2Recharge();
    void S3RechargeSkill();
    void StopSkill();
    void StopCharge();
    void UseSkillTime();
    void UseSkillUnlimted();
    void UseSkillOnce();
    void S6SkillStart();
    void S6SkillEnd();
    void H6SkillStart();
    void H6SkillEnd();
    void H2TriggerSkill();
    // The match is going away: stops the recharge and the effect timer, drops the wiring and
    // hides the button, so nothing calls into a level that has been unloaded.
    void Shutdown();

    // The charged face shows and a tap would use the skill.
    bool IsReady() const;

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void OnBeforeDestroy() override;

private:
    enum class Face { Charging, Charged, Inuse };
    // How a recharge completes: plain, showing the blink marker first, or arming the gun.
    enum class Completion { Ready, BlinkReady, ArmGun };
    void Recharge(Completion how);
    void ShowFace(Face face);
    void SetTappable(bool on);
    void KillTimers();
    void Run(const std::vector<SkillDelegate>& list);
    bool Wire(bool survivor, int id);
    // Fires the character's skill through the match controller.
    void TriggerInMatch();
    void EffectEndInMatch();
    void HOnDeath(const Payload& p);
    void HOnRevive(const Payload& p);
    void HOnSkillEnd(const Payload& p);
    void HOnSkillTrigger(const Payload& p);
};

}  // namespace Tovu::UI
