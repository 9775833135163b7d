/*
 * Runs the skill button as a small state machine. Init resets it, Wire picks the durations and
 * callbacks for the side and id, and then a recharge tween or an effect timer moves it between the
 * charging, charged and in-use faces. Taps, keys and bus messages run the wired callbacks, so what
 * differs between characters sits in the wiring and not in the handlers. Both tweens are kept as
 * members so that a new recharge, a death or a shutdown can kill them before they complete. Until
 * Init has wired a character the lists are empty and a tap does nothing.
 */
#include "ui/match/SkillCharge.h"

#include <string>

#include "config/ConfigMan.h"
#include "db/GameDataMan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"
#include "match/GamePlayComp.h"
#include "match/Parameters.h"
#include "match/Skill.h"
#include "services/AnalyticsEvents.h"
#include "services/AnayticsManager.h"
#include "ui/framework/UIResourcesTool.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

namespace Tweens = Engine::Tweens;

namespace {

// The scene's tuning sheet, or its defaults when a test scene has none.
const Parameters& Tuning() {
    // Built on the first call and kept for the rest of the run, so a reference to it can be
    // returned.
    static const Parameters defaults;
    const Parameters* p = Parameters::Instance();
    return p ? *p : defaults;
}

// The character's NameEN, which names its button sprites; empty when the id has no row.
std::string NameEN(bool isSurvivor, int id) {
    auto& config = Config::ConfigMan::Instance();
    // The tables are looked up by text, so id 3 becomes the key "3".
    const std::string key = std::to_string(id);
    if (isSurvivor) {
        if (const auto* row = config.Data<Config::SurvivorInfo>().Find_Id(key))
            return row->NameEN;
    } else if (const auto* row = config.Data<Config::HitmanInfo>().Find_Id(key)) {
        return row->NameEN;
    }
    return {};
}

void SetSprite(const Engine::Ref<Engine::UI::Image>& img, const SpritePtr& s) {
    if (img)
        img->sprite = s;
}

}  // namespace

void SkillCharge::Load(Engine::FieldReader& f) {
    ReadComp(f, "skillButton", skillButton);
    ReadComp(f, "skillUncharge", skillUncharge);
    ReadComp(f, "skillCharge", skillCharge);
    ReadComp(f, "skillInuse", skillInuse);
    ReadComp(f, "chargeFill", chargeFill);
    ReadObj(f, "inuseRoot", inuseRoot);
    ReadObj(f, "chargeRoot", chargeRoot);
    ReadObj(f, "chargeFullRoot", chargeFullRoot);
}

void SkillCharge::Awake() {
    // Taps enter through OnBtnSkillClick, as the keys in Update do, so both run the same list.
    Listen(skillButton, [this] { OnBtnSkillClick(); });
}

// These four registrations pair with the four removals in OnDisable; a message type added to one
// must be added to the other.
void SkillCharge::OnEnable() {
    RegisterMsg<&SkillCharge::HOnDeath>(MsgType::OnDeath);
    RegisterMsg<&SkillCharge::HOnRevive>(MsgType::OnRevive);
    RegisterMsg<&SkillCharge::HOnSkillEnd>(MsgType::OnSkillEnd);
    RegisterMsg<&SkillCharge::HOnSkillTrigger>(MsgType::OnSkillTrigger);
}

void SkillCharge::HOnDeath(const Payload&) {
    Run(OnDeath);
}

void SkillCharge::HOnRevive(const Payload&) {
    // A single callable, not a list, so it doesn't go through Run and needs its own test: calling
    // an empty std::function throws.
    if (OnRevive)
        OnRevive();
}

void SkillCharge::HOnSkillEnd(const Payload&) {
    StopSkill();
}

// Runs the same list as a tap but doesn't ask whether the button is tappable. Survivor 4's button
// is kept untappable, and this message is one way its shield gets marked as used.
void SkillCharge::HOnSkillTrigger(const Payload&) {
    Run(OnSkillTrigger);
}

void SkillCharge::OnDisable() {
    UnRegisterMsg(MsgType::OnDeath);
    UnRegisterMsg(MsgType::OnRevive);
    UnRegisterMsg(MsgType::OnSkillEnd);
    UnRegisterMsg(MsgType::OnSkillTrigger);
}

void SkillCharge::OnBeforeDestroy() {
    KillTimers();
}

void SkillCharge::Update() {
    // Space and gamepad A press the button as a tap would; while the gamepad cursor shows,
    // A clicks what the cursor points at instead.
    if (!skillButton || !skillButton->IsInteractable())
        return;
    const Engine::Input& in = Engine::Input::Instance();
    bool pressed = in.GetKeyDown(Engine::Key::Space);
    if (!pressed && in.GetButtonDown(Engine::GamepadButton::South)) {
        const auto* ui = gameObject().world().FindSystem<Engine::UI::UiSystem>();
        // Without a UI system there is no cursor to give way to, so A counts as a press.
        pressed = !ui || !ui->gamepadCursorVisible();
    }
    if (pressed)
        OnBtnSkillClick();
}

bool SkillCharge::IsReady() const {
    // A missing button or charged face gives false, because both references are tested before they
    // are used.
    return gameObject().activeInHierarchy() && skillButton && skillButton->IsInteractable() &&
           chargeFullRoot && chargeFullRoot->activeSelf();
}

void SkillCharge::Init(bool survivor, int id) {
    // Comes first so that a recharge or effect left from the last match can't complete into the
    // new wiring.
    KillTimers();
    // Shutdown, a spent shield or a character without a skill leaves the object inactive, so it is
    // shown again here; the two failure exits below hide it once more.
    gameObject().SetActive(true);
    OnSkillTrigger.clear();
    OnSkillEnd.clear();
    OnDeath.clear();
    OnRevive = nullptr;
    isInuse = false;
    isSurvivor = survivor;
    heroId = id;
    skillUses = 0;

    // The side is known whatever the character: result events read it, and a character
    // without a skill (no button sprite) plays the match all the same.
    AnayticsManager& analytics = AnayticsManager::Instacce();
    analytics.isSurvivor = survivor;
    analytics.Event(Analytics::kStart,
                    AnalyticsValues{{"Level", std::to_string(DB::GameDataMan::Instance().gameWin)},
                                    {"Identity", survivor ? "Survivor" : "Hitman"},
                                    {"CharacterID", std::to_string(id)}});

    // The three sprites are the uncharged, charged and in-use art, in that order. The first one
    // alone decides whether the character counts as having a skill.
    const std::array<SpritePtr, 3> sprites =
        UIResourcesTool::GetSkillButtonSprite(NameEN(survivor, id));
    if (!sprites[0]) {
        // A warning, not an error: the first character of each side has no skill by design.
        gameObject().SetActive(false);
        Engine::Log::Warning("没有技能或技能图标错误");
        return;
    }
    SetSprite(skillUncharge, sprites[0]);
    SetSprite(skillCharge, sprites[1]);
    SetSprite(skillInuse, sprites[2]);
    // The charged art sweeps in over the grey face as the recharge fills.
    SetSprite(chargeFill, sprites[1]);
    // Wire returns false before it sets any callback, so a hidden button keeps the empty lists
    // cleared above.
    if (!Wire(survivor, id)) {
        gameObject().SetActive(false);
        Engine::Log::Warning("该角色无技能或无对应效果");
    }
}

// Sets the durations, the callbacks and the opening state for one character. The small lambdas
// capture just this and are copied into the lists, so they outlive the call; timed refers to
// locals and must not be stored. Order within a list matters, because Run goes from front to back.
bool SkillCharge::Wire(bool survivor, int id) {
    const Parameters& p = Tuning();
    const auto recharge = [this] { RechargeSkill(); };
    const auto trigger = [this] { TriggerInMatch(); };
    const auto effectEnd = [this] { EffectEndInMatch(); };
    const auto useTime = [this] { UseSkillTime(); };
    const auto stopCharge = [this] { StopCharge(); };
    // Timed skills: a tap shows the in-use face for skillTime and fires the skill; the end
    // restarts the recharge and tells the controller.
    const auto timed = [&](float charge, float effect) {
        chargeTime = charge;
        skillTime = effect;
        // The in-use state is set before the skill fires, so an OnSkillEnd message sent during the
        // trigger already gets past the test in StopSkill.
        OnSkillTrigger = {useTime, trigger};
        OnSkillEnd = {recharge, effectEnd};
        OnDeath = {stopCharge};
        OnRevive = recharge;
        RechargeSkill();
    };
    if (survivor) {
        switch (id) {
            case 2:
                timed(p.S2SkillFillTime, p.S2SkillEffectTime);
                return true;
            case 3:
                // Survivor 3 has no charged face to tap. When the fill completes, the skill fires
                // by itself and the in-use face stays until a message, such as the trigger or the
                // end, moves the button on.
                chargeTime = p.S3SkillFillTime;
                skillTime = 0;
                OnSkillTrigger = {[this] { S3RechargeSkill(); }};
                OnSkillEnd = {[this] { S3RechargeSkill(); }, effectEnd};
                OnDeath = {stopCharge};
                OnRevive = [this] { S3RechargeSkill(); };
                S3RechargeSkill();
                return true;
            case 4: {
                // The shield is there from the start: no recharge, the button only shows it
                // until it is used up.
                const auto once = [this] { UseSkillOnce(); };
                chargeTime = 0;
                skillTime = 0;
                OnSkillTrigger = {once};
                OnSkillEnd = {once};
                OnDeath = {once};
                OnRevive = once;
                // Marks the shield as in use, without which StopSkill would ignore the OnSkillEnd
                // message that reports it gone.
                UseSkillUnlimted();
                SetTappable(false);
                return true;
            }
            case 5:
                timed(p.S5SkillFillTime, p.S5SkillEffectTime);
                return true;
            case 6:
                chargeTime = p.S6SkillFillTime;
                skillTime = p.S6SkillEffectTime;
                // The radar starts by bus message and OnTriggerSkill isn't called for this
                // character, so S6SkillStart counts the use itself.
                OnSkillTrigger = {useTime, [this] { S6SkillStart(); }};
                OnSkillEnd = {[this] { S6SkillEnd(); }, effectEnd, recharge};
                OnDeath = {stopCharge};
                OnRevive = recharge;
                RechargeSkill();
                return true;
            default:
                return false;
        }
    }
    switch (id) {
        case 2:
            // Hitman 2's skill is instant: there is no effect timer or in-use face, and a
            // successful tap leads straight into the next recharge.
            chargeTime = p.H2SkillFillTime;
            skillTime = 0;
            OnSkillTrigger = {[this] { H2TriggerSkill(); }};
            OnSkillEnd = {[this] { H2Recharge(); }, effectEnd};
            OnDeath = {stopCharge};
            OnRevive = [this] { H2Recharge(); };
            H2Recharge();
            return true;
        case 3:
            timed(p.H3SkillFillTime, p.H3SkillEffectTime);
            return true;
        case 4:
            timed(p.H4SkillFillTime, p.H4SkillEffectTime);
            return true;
        case 5:
            timed(p.H5SkillFillTime, p.H5SkillEffectTime);
            return true;
        case 6:
            chargeTime = p.H6SkillFillTime;
            skillTime = p.H6SkillEffectTime;
            // Here trigger is in the list as well and does the counting, so H6SkillStart must not
            // count or one tap would add two uses.
            OnSkillTrigger = {useTime, [this] { H6SkillStart(); }, trigger};
            OnSkillEnd = {[this] { H6SkillEnd(); }, recharge, effectEnd};
            OnDeath = {stopCharge};
            OnRevive = recharge;
            RechargeSkill();
            return true;
        default:
            return false;
    }
}

void SkillCharge::OnBtnSkillClick() {
    Run(OnSkillTrigger);
}

void SkillCharge::Run(const std::vector<SkillDelegate>& list) {
    // By index: a callback may rewire the lists (a new match) and must not leave us reading
    // a reallocated vector.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Copied before the call, because a callback that clears the list would otherwise destroy
        // the function while it is still running.
        const SkillDelegate f = list[i];
        if (f)
            f();
    }
}

void SkillCharge::RechargeSkill() {
    Recharge(Completion::Ready);
}

void SkillCharge::H2Recharge() {
    Recharge(Completion::BlinkReady);
}

void SkillCharge::S3RechargeSkill() {
    Recharge(Completion::ArmGun);
}

// Shared by the three recharge variants, which differ in what happens on completion. The fill is
// linear: with a chargeTime of 8 it stands at 0.25 after two seconds. The button stays untappable
// until the Ready and BlinkReady endings switch it on.
void SkillCharge::Recharge(Completion how) {
    // Cleared so that an OnSkillEnd message arriving during the recharge is ignored by StopSkill
    // and can't restart the fill.
    isInuse = false;
    // An older recharge would otherwise keep writing the same fill amount and complete a second
    // time.
    if (chargeTween)
        chargeTween->Kill();
    if (chargeFill)
        chargeFill->SetFillAmount(0);
    ShowFace(Face::Charging);
    SetTappable(false);
    const float from = chargeFill ? chargeFill->fillAmount() : 0;
    Engine::Tween& t = Tweens::FloatFromTo(
        from, 1,
        [this](float v) {
            if (chargeFill)
                chargeFill->SetFillAmount(v);
        },
        chargeTime);
    t.SetEase(Engine::Ease::Linear).SetTarget(*this).OnComplete([this, how] {
        GamePlayComp* game = GamePlayComp::Instance();
        if (how == Completion::BlinkReady && game)
            game->HitmanShowJumpPoint();
        if (game)
            game->OnSkillReady();
        // Leaves before the charged face and the tappable state are set. The in-use state again
        // comes before the trigger, so the skill may report its end at once.
        if (how == Completion::ArmGun) {
            UseSkillUnlimted();
            TriggerInMatch();
            return;
        }
        ShowFace(Face::Charged);
        if (chargeFill)
            chargeFill->SetFillAmount(0);
        SetTappable(true);
    });
    chargeTween = &t;
}

// Ends an effect early. The flag lets one end through per use, so a repeated message does nothing,
// and killing the timer keeps its expiry from running OnSkillEnd again.
void SkillCharge::StopSkill() {
    if (!isInuse)
        return;
    isInuse = false;
    if (effectTimer)
        effectTimer->Kill();
    effectTimer = nullptr;
    Run(OnSkillEnd);
}

// Empties the fill and shows the charging face; isInuse and effectTimer are left as they are.
void SkillCharge::StopCharge() {
    if (chargeTween)
        chargeTween->Kill();
    chargeTween = nullptr;
    ShowFace(Face::Charging);
    if (chargeFill)
        chargeFill->SetFillAmount(0);
}

void SkillCharge::UseSkillTime() {
    isInuse = true;
    SetTappable(false);
    ShowFace(Face::Inuse);
    if (effectTimer)
        effectTimer->Kill();
    Engine::Tween& t = Tweens::DelayedCall(skillTime, [this] {
        // The handle and the flag are cleared before the list runs, so an OnSkillEnd message sent
        // by one of those callbacks can't run the list a second time.
        effectTimer = nullptr;
        isInuse = false;
        Run(OnSkillEnd);
    });
    t.SetTarget(*this);
    effectTimer = &t;
}

// Starts no timer, so the in-use state lasts until a message or a new recharge ends it.
void SkillCharge::UseSkillUnlimted() {
    isInuse = true;
    ShowFace(Face::Inuse);
}

// Serves as trigger, end, death and revive callback for survivor 4, so whichever comes first hides
// the button until the next Init.
void SkillCharge::UseSkillOnce() {
    isInuse = false;
    KillTimers();
    gameObject().SetActive(false);
}

void SkillCharge::S6SkillStart() {
    ++skillUses;
    SendMsg(MsgType::StartRadarSurvivor);
}

void SkillCharge::S6SkillEnd() {
    SendMsg(MsgType::StopRadarSurvivor);
}

void SkillCharge::H6SkillStart() {
    SendMsg(MsgType::StartRadarHitman);
}

void SkillCharge::H6SkillEnd() {
    SendMsg(MsgType::StopRadarHitman);
}

void SkillCharge::H2TriggerSkill() {
    GamePlayComp* game = GamePlayComp::Instance();
    // Without a match or a player skill the tap is dropped just like a refused one, and the button
    // stays charged.
    const Skill* skill = game ? game->PlayerSkill() : nullptr;
    if (!skill || !skill->CanUse())
        return;  // an unreachable marker keeps the charge
    TriggerInMatch();
    H2Recharge();
}

void SkillCharge::TriggerInMatch() {
    if (GamePlayComp* game = GamePlayComp::Instance()) {
        // Counted only when a match is there to receive the trigger.
        ++skillUses;
        game->OnTriggerSkill();
    }
}

void SkillCharge::EffectEndInMatch() {
    if (GamePlayComp* game = GamePlayComp::Instance())
        game->OnEffectEnd();
}

void SkillCharge::Shutdown() {
    KillTimers();
    OnSkillTrigger.clear();
    OnSkillEnd.clear();
    OnDeath.clear();
    OnRevive = nullptr;
    isInuse = false;
    gameObject().SetActive(false);
}

void SkillCharge::KillTimers() {
    if (chargeTween)
        chargeTween->Kill();
    // Nulled after the kill, so a second call finds nothing to do.
    chargeTween = nullptr;
    if (effectTimer)
        effectTimer->Kill();
    effectTimer = nullptr;
}

// Turns one face on and the other two off in the same call, so no two faces show together.
void SkillCharge::ShowFace(Face face) {
    SetActive(chargeRoot, face == Face::Charging);
    SetActive(chargeFullRoot, face == Face::Charged);
    SetActive(inuseRoot, face == Face::Inuse);
}

// Update tests the same flag, so this locks out Space and the gamepad as well as taps.
void SkillCharge::SetTappable(bool on) {
    if (skillButton)
        skillButton->interactable = on;
}

}  // namespace Tovu::UI
