/*
 * Runs a survivor, player or bot, as a state machine held in survivorState: moving, struck,
 * downed, curing or being cured, firing, and leaving by the exit. InitProperty must load the stats
 * before IsAI hands the body over, because IsAI derives the agent's speed from them. Update then
 * advances fades, footprints, cures, skill timers and contacts, while hits, slips and shots run as
 * sequences that suspend between steps. A cure links two survivors by references,
 * beCureSurvivorComp on the curer and whoCureMeSurvivorComp on the patient. Effects and match
 * results go through the GamePlayComp controller, which may be absent.
 */
#include "match/SurvivorComp.h"

#include <algorithm>
#include <string>

#include "config/ConfigMan.h"
#include "core/MsgDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "match/BoxTriggerComp.h"
#include "match/BridgeComp.h"
#include "match/CharacterHooks.h"
#include "match/CharacterLooks.h"
#include "match/CharacterTables.h"
#include "match/ExitComp.h"
#include "match/GamePlayComp.h"
#include "match/HitmanComp.h"
#include "match/MoveComp.h"
#include "match/Parameters.h"
#include "match/SurvivorSkills.h"
#include "match/TutorialMoments.h"
#include "services/AnalyticsEvents.h"
#include "services/AnayticsManager.h"
#include "services/SoundManager.h"

namespace Tovu {

using Engine::Vector3;
using STATE = GamePlayComp::STATE;

namespace {
// Distance from the last footprint before the next is placed; at 6 units per second that is a
// print about every 0.2 s.
constexpr float kFootStep = 1.2f;
constexpr float kCrossFade = 0.05f;
// How close two capsules must come to count as touching (curing starts on contact).
constexpr float kContactSkin = 0.1f;

const Parameters& P() {
    return Parameters::Get();
}
}  // namespace

// Starts with the skill of skin 1 so that skill_ can be used without a null check even before
// InitProperty picks the real one.
SurvivorComp::SurvivorComp() : skill_(MakeSurvivorSkill(1, *this)) {}
SurvivorComp::~SurvivorComp() = default;

void SurvivorComp::Awake() {
    CharacterComp::Awake();
    capsuleCollider = gameObject().GetComponentInChildren<Engine::CapsuleCollider>(true);
    baseScale_ = transform().localScale();
    // Room for eight contacts at once, so that tracking them during play does not allocate.
    touching_.reserve(8);
}

void SurvivorComp::OnDestroy() {
    Looks::DestroyEffect(sp_cure);
    Looks::DestroyEffect(self_sp_cure);
}

bool SurvivorComp::IsPlayer() const {
    return !isAI;
}

// ---------------------------------------------------------------- stats and control

void SurvivorComp::InitProperty(const SurvivorAIInfo& info) {
    survivorAIInfo = std::make_unique<SurvivorAIInfo>(info);
    int skin = CharacterTables::Int(info.skinId, "AIMan", "survivor", "skinId", 1);
    int level = CharacterTables::Int(info.level, "AIMan", "survivor", "level", 1);
    InitProperty(skin, level, level);
}

// Speed and cure are separate upgrade tracks, so one pass over the skin's rows may take its two
// values from different rows: with speedLv 3 and cureLv 5, MoveSpeed comes from the Level 3 row
// and CureTime from the Level 5 row. A track whose row is missing keeps its previous value and
// logs an error.
void SurvivorComp::InitProperty(int skin, int speedLv, int cureLv) {
    skinId = skin;
    speedLevel = speedLv;
    cureLevel = cureLv;
    skill_ = MakeSurvivorSkill(skinId, *this);
    auto& config = Config::ConfigMan::Instance();
    const std::string id = std::to_string(skinId);
    const std::string speedText = std::to_string(speedLevel);
    const std::string cureText = std::to_string(cureLevel);
    bool speedFound = false, cureFound = false;
    for (const auto* row : config.Data<Config::SurvivorLevel>().FindAll_Id(id)) {
        // Levels are compared as text, so a table entry written "03" would not match level 3.
        if (row->Level == speedText) {
            moveBaseSpeed = CharacterTables::Float(row->MoveSpeed, "SurvivorLevel", row->Index,
                                                   "MoveSpeed", moveBaseSpeed);
            speedFound = true;
        }
        if (row->Level == cureText) {
            cureTime = CharacterTables::Float(row->CureTime, "SurvivorLevel", row->Index,
                                              "CureTime", cureTime);
            cureFound = true;
        }
    }
    if (!speedFound)
        Engine::Log::Error("CSV/SurvivorLevel: no row with Id {} and Level {}", id, speedText);
    if (!cureFound)
        Engine::Log::Error("CSV/SurvivorLevel: no row with Id {} and Level {}", id, cureText);
    if (cureTime <= 0) {
        // A cure time of zero would heal in no time and divide by zero; one second instead.
        Engine::Log::Error("CSV/SurvivorLevel: Id {} Level {}: CureTime must be positive", id,
                           cureText);
        cureTime = 1;
    }
    if (const auto* info = config.Data<Config::SurvivorInfo>().Find_Id(id))
        maxHP = static_cast<float>(CharacterTables::Int(info->Health, "SurvivorInfo", id, "Health",
                                                        static_cast<int>(maxHP)));
    else
        Engine::Log::Error("CSV/SurvivorInfo: no row with Id {}", id);
    // Health is filled and the bar requested only now, because both need the maxHP just looked up.
    curHP = maxHP;
    hpBar = CharacterHooks::GetPlayerHpBar(transform(), maxHP);
}

// Hands the body to a bot or to the player. Both branches clear the skill timer flags, so nothing
// left from the previous controller keeps running.
void SurvivorComp::IsAI(bool ai) {
    isAI = ai;
    const Parameters& p = P();
    if (ai) {
        if (navMeshAgent)
            navMeshAgent->SetEnabled(true);
        // The AI component is added only once; a later takeover reuses it.
        if (!survivorAIComp) {
            survivorAIComp = CharacterHooks::AddSurvivorAI(gameObject());
            if (survivorAIComp && Controller()) {
                survivorAIComp->Init(*Controller(), *this);
                survivorAIComp->AttachAI();
            }
        }
        // The navigation agent moves a bot, so physics must not push the body as well.
        if (rigidBody)
            rigidBody->SetKinematic(true);
        if (cylinder) {
            bool show = CharacterHooks::DebugViews() && survivorAIComp;
            if (show) {
                float r = survivorAIComp->viewRadius();
                cylinder->transform().SetLocalScale({r, 0.02f, r});
            }
            cylinder->SetActive(show);
        }
        inSkillEffect = false;
        needFillTimer = false;
        // Comes after the flags are cleared, since arming a bot may set needFillTimer again and
        // the reverse order would wipe it.
        skill_->ArmBot();
    } else {
        PlayAnim("Run");
        moveComp = GetComponent<MoveComp>();
        if (cylinder)
            cylinder->SetActive(false);
        needFillTimer = false;
        inSkillEffect = false;
    }
    // A moveBaseSpeed of 4 with an AIMoveSpeed of 1.5 gives 6.
    if (navMeshAgent)
        navMeshAgent->speed = moveBaseSpeed * p.AIMoveSpeed;
}

// Without an agent the move counts as ended, so a caller waiting for arrival does not wait for
// ever. A path still being computed counts as not ended, since hasPath alone could already read
// false.
bool SurvivorComp::IsMoveEnd() const {
    if (!navMeshAgent)
        return true;
    if (navMeshAgent->pathPending())
        return false;
    const auto& corners = navMeshAgent->path().corners;
    // A path whose first corner lies within 0.1 of the destination is treated as arrival even
    // while the agent still holds it: a corner at x 2.00 and a destination at x 2.05 are 0.05
    // apart, so the move is over.
    if (!corners.empty() &&
        Engine::Vec3::Distance(corners.front(), navMeshAgent->destination()) <= 0.1f)
        return true;
    return !navMeshAgent->hasPath();
}

void SurvivorComp::PlayAnim(std::string_view name) {
    // The requested name is remembered because LeaveCure and the threshold trigger decide by it.
    stateName.assign(name);
    Looks::CrossFade(animator, name, kCrossFade);
}

void SurvivorComp::ReturnAIToB1() {
    if (isAI && survivorAIComp)
        survivorAIComp->ChangeToB1State();
}

// The values sent from this class are 1 when a cure starts, 0 when it completes and 3 when the
// survivor goes down.
void SurvivorComp::SendStatus(int status) const {
    MsgDispatcher::Send(MsgType::SetPlayerStatus, {idx, status});
}

// ---------------------------------------------------------------- every frame

void SurvivorComp::Update() {
    const float dt = Engine::Time::deltaTime();
    StepFade(dt);  // an escaping survivor is still shown after the match has ended
    GamePlayComp* gp = Controller();
    if (!gp || gp->isGameEnd)
        return;

    if (survivorState == SurvivorState::MOVE) {
        Vector3 pos = transform().position();
        // Measured from the last print rather than per frame, so prints are spaced by distance
        // walked and not by frame rate.
        if (Engine::Vec3::Distance(pos, lastPos) > kFootStep) {
            lastPos = pos;
            gp->pools.ShowFoot(transform(), skinId);
            if (addMoveSpeed > 0.1f)
                gp->pools.ShowSpeedUp(transform());
        }
    }

    if (survivorState == SurvivorState::IN_CURE) {
        // The curer's cure track sets the pace: it is what the player upgrades, and the player's
        // own survivor is never cured (going down ends the match), so an upgrade read from the
        // patient would never pay.
        const SurvivorComp* curer = whoCureMeSurvivorComp.get();
        // From zero health a full cure takes one cureTime: with cureTime 4, maxHP 100 and a dt of
        // 0.02 the gain is 0.5 a frame, or 200 frames. The patient's own cureTime serves only when
        // the curer is gone.
        float gain = dt / (curer ? curer->cureTime : cureTime) * maxHP;
        curHP += gain;
        if (hpBar)
            hpBar->LoseHp(-gain);
        if (curHP > maxHP)
            CompleteCure();
    }

    // Effect and refill never count in the same frame: the refill waits until the effect has
    // ended, and then advances only for a bot in MOVE. A bot that is struck, curing or downed
    // keeps its remaining refill time.
    if (inSkillEffect) {
        skillEffectTimer -= dt;
        if (skillEffectTimer < 0)
            ClearSkill();
        else
            skill_->WhileInEffect(dt);
    } else if (isAI && survivorState == SurvivorState::MOVE && needFillTimer) {
        skillFillTimer -= dt;
        if (skillFillTimer < 0)
            TriggerSkill();
    }

    // The state is read afresh, since a cure completed earlier in this same frame has already put
    // the survivor back into MOVE.
    if (survivorState == SurvivorState::MOVE)
        skill_->WhileMoving();

    StepShoes(dt);

    if (IsPlayer())
        UpdateContacts(*gp);
}

// Fires when a level ray towards the hitman, no longer than S3FireRadius, meets him first. A wall
// or another body in between takes the ray and holds the shot back.
void SurvivorComp::TryFireGun() {
    GamePlayComp* gp = Controller();
    HitmanComp* hitman = gp ? gp->hitmanComp : nullptr;
    if (!hitman)
        return;
    Vector3 from = transform().position();
    Vector3 dir = Engine::Vec3::Flat(hitman->transform().position() - from);
    // Standing on the same spot leaves no direction to cast along.
    if (Engine::Vec3::SqrMagnitude(dir) < 1e-8f)
        return;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(from, dir, P().S3FireRadius, hit))
        return;
    // The collider may sit on the hitman's own object or on a child of it, so both are tried.
    if (hit.collider->GetComponent<HitmanComp>() != hitman &&
        hit.gameObject().GetComponentInParent<HitmanComp>() != hitman)
        return;
    skill3CanFire = false;
    // Leaving MOVE stops the WhileMoving calls until GunSequence restores the state after the
    // shot.
    survivorState = SurvivorState::GUN_FIRE;
    StartSequence(GunSequence());
    ClearSkill();
}

// The player's survivor cures a downed fellow by walking into it: contact is tracked here
// from the capsules (bodies that touch never overlap, so no trigger could report it).
void SurvivorComp::UpdateContacts(GamePlayComp& gp) {
    // The collider's radius is in local units and is scaled to world size, so a shrunken or
    // enlarged survivor touches at its visible width.
    float myRadius = capsuleCollider ? capsuleCollider->radius * ScaleXZ(transform()) : 0.5f;
    Vector3 me = transform().position();
    // Contacts that ended.
    for (std::size_t i = 0; i < touching_.size();) {
        // Ended contacts are removed by moving the last entry into the gap. The index stays put so
        // that the moved entry is tested too: with A, B, C and A gone, the list becomes C, B and C
        // is checked next.
        SurvivorComp* other = touching_[i].get();
        if (other && Touches(*other, me, myRadius)) {
            ++i;
            continue;
        }
        touching_[i] = touching_.back();
        touching_.pop_back();
        // A survivor destroyed while touching reads as null; its entry is dropped without an end
        // event.
        if (other)
            OnContactEnd(*other);
    }
    // Contacts that began.
    for (SurvivorComp* other : gp.survivorComps) {
        if (!other || other == this || !other->isActiveAndEnabled())
            continue;
        // A contact already on the list must not begin again, so OnContactBegin runs once per
        // touch and not every frame.
        bool known = false;
        for (auto& t : touching_)
            known = known || t.get() == other;
        if (known || !Touches(*other, me, myRadius))
            continue;
        touching_.emplace_back(other);
        OnContactBegin(*other);
    }
}

// Takes the wider horizontal axis, with signs dropped for mirrored objects: a scale of (1, 2,
// -1.5) gives 1.5. Height plays no part.
float SurvivorComp::ScaleXZ(const Engine::Transform& t) {
    Vector3 s = t.lossyScale();
    return std::max(std::fabs(s.x), std::fabs(s.z));
}

// Compares squared distances on the ground plane to avoid a root. Two radii of 0.4 plus the skin
// of 0.1 reach 0.9, so centres up to 0.9 apart touch (0.81 squared).
bool SurvivorComp::Touches(const SurvivorComp& other, const Vector3& me, float myRadius) const {
    float r =
        other.capsuleCollider ? other.capsuleCollider->radius * ScaleXZ(other.transform()) : 0.5f;
    Vector3 d = Engine::Vec3::Flat(other.transform().position() - me);
    float reach = myRadius + r + kContactSkin;
    return Engine::Vec3::SqrMagnitude(d) <= reach * reach;
}

// The states are looked at only as the touch begins: the other must be downed and this one moving.
// Both sides change state together, so a patient already in IN_CURE cannot be taken by a second
// curer here.
void SurvivorComp::OnContactBegin(SurvivorComp& other) {
    if (other.survivorState == SurvivorState::DEAD && survivorState == SurvivorState::MOVE) {
        survivorState = SurvivorState::START_CURE;
        StartCure(other);
        other.StartBeCure(*this);
    }
}

void SurvivorComp::OnContactEnd(SurvivorComp& other) {
    // Brushing past some other survivor must not break a cure, so only the end of contact with the
    // current patient counts.
    if (other.survivorState != SurvivorState::IN_CURE || beCureSurvivorComp.get() != &other)
        return;
    if (survivorState == SurvivorState::START_CURE) {
        survivorState = SurvivorState::MOVE;
        // Sets stateName to "Run", which keeps LeaveCure from starting the same animation a second
        // time.
        PlayAnim("Run");
    }
    LeaveCure();
}

// ---------------------------------------------------------------- curing

void SurvivorComp::StartCure(SurvivorComp& other) {
    Vector3 to = Engine::Vec3::Flat(other.transform().position() - transform().position());
    // With both on the same spot there is no direction to face, so the present rotation stays.
    if (Engine::Vec3::SqrMagnitude(to) > 1e-8f)
        transform().SetRotation(Engine::Quat::LookRotation(to));
    PlayAnim("CureLoop");
    beCureSurvivorComp = &other;
}

void SurvivorComp::StartBeCure(SurvivorComp& curer) {
    whoCureMeSurvivorComp = &curer;
    // Any effect left from an earlier cure goes back to the pool before sp_cure is overwritten, or
    // its reference would be lost.
    ReturnEffect(&GamePlayComp::sp_cure, sp_cure);
    if (Engine::GameObject* fx = TakeEffect(&GamePlayComp::sp_cure, transform())) {
        fx->transform().SetLocalPosition({0.13f, 0.5f, 0.45f});
        fx->transform().SetLocalScale(Engine::Vec3::one);
        sp_cure = fx;
    }
    survivorState = SurvivorState::IN_CURE;
    SendStatus(1);
    if (hpBar)
        hpBar->SetVisible(true);
}

// The curer's side of breaking off. It leaves the curer's own survivorState alone, so callers set
// that themselves; without a patient the reference is empty and only a leftover "CureLoop"
// animation is ended.
void SurvivorComp::LeaveCure() {
    if (SurvivorComp* patient = beCureSurvivorComp.get())
        patient->BeLeaveCure(*this);
    beCureSurvivorComp.reset();
    if (stateName == "CureLoop")
        PlayAnim("Run");
}

void SurvivorComp::BeLeaveCure(SurvivorComp& /*curer*/) {
    // The patient drops back to DEAD but keeps the health gained so far, so the next cure
    // continues from there. A patient that is no longer IN_CURE keeps its state.
    if (survivorState == SurvivorState::IN_CURE)
        survivorState = SurvivorState::DEAD;
    ReturnEffect(&GamePlayComp::sp_cure, sp_cure);
    whoCureMeSurvivorComp.reset();
}

void SurvivorComp::CompleteCure() {
    GamePlayComp* gp = Controller();
    // Trims the overshoot of the last frame's gain.
    curHP = maxHP;
    survivorState = SurvivorState::MOVE;
    if (capsuleCollider)
        capsuleCollider->isTrigger = false;
    SendStatus(0);
    PlayAnim("Run");
    if (navMeshAgent) {
        // Going down disabled the agent; it is enabled before isStopped is cleared so that the
        // flag is set on a working agent.
        navMeshAgent->SetEnabled(true);
        navMeshAgent->isStopped = false;
    }
    ReturnAIToB1();
    // When the player is the hunter, a survivor back on its feet is hidden again. The state must
    // already be MOVE here, because ShowModel keeps a DEAD survivor drawn whatever it is asked.
    if (gp && gp->selfIsHitman)
        ShowModel(false);
    ReturnEffect(&GamePlayComp::sp_cure, sp_cure);
    if (SurvivorComp* curer = whoCureMeSurvivorComp.get()) {
        // Only rescues made by the player's own survivor count.
        if (gp && curer->IsPlayer() && !gp->selfIsHitman)
            ++gp->rescue;
        // A curer that has meanwhile been struck or otherwise changed state is left to whatever
        // now controls it.
        if (curer->survivorState == SurvivorState::START_CURE) {
            curer->PlayAnim("Run");
            curer->survivorState = SurvivorState::MOVE;
            curer->ReturnAIToB1();
        }
        // Clearing the link keeps a later LeaveCure of this curer from breaking off a cure that
        // someone else has begun on this patient.
        if (curer->beCureSurvivorComp.get() == this)
            curer->beCureSurvivorComp.reset();
    }
    whoCureMeSurvivorComp.reset();
}

// ---------------------------------------------------------------- being hit

void SurvivorComp::AttackByHitman(float damage) {
    // The state changes at once although the damage lands 0.3 s later, so during the wait no cure
    // can begin by contact and no threshold, bridge or pickup reacts.
    survivorState = SurvivorState::BEATTACK;
    PlayAnim("GetDamage");
    SetInputFrozen(true);
    StartSequence(BeAttackSequence(damage));
}

Engine::Sequence SurvivorComp::BeAttackSequence(float damage) {
    // The skill hears of the hit before the wait, while AbsorbHit is asked only when the damage is
    // due.
    skill_->OnHit();
    co_await Engine::Wait(0.3);

    GamePlayComp* gp = Controller();
    // A second hit may come while the first one's effect still plays; that one is returned before
    // its reference is replaced.
    ReturnEffect(&GamePlayComp::sp_damage, damageEffect_);
    damageEffect_ = TakeEffect(&GamePlayComp::sp_damage, transform());
    if (damageEffect_) {
        damageEffect_->transform().SetPositionAndRotation(
            transform().position() + Vector3(0, 1.8f, -1), Engine::Quat::Identity());
        damageEffect_->transform().SetLocalScale(Vector3(0.8f));
    }
    // An absorbed hit still shows the damage effect but costs no health.
    if (!skill_->AbsorbHit()) {
        curHP -= damage;
        if (hpBar)
            hpBar->LoseHp(damage);
    }

    // A small remainder counts as down, so rounding cannot leave a survivor standing on almost
    // nothing: 100 health less 99.95 leaves 0.05 and ends here.
    if (curHP <= 0.1f) {
        PlayAnim("Die");
        ReturnEffect(&GamePlayComp::sp_die, dieEffect_);
        dieEffect_ = TakeEffect(&GamePlayComp::sp_die, transform());
        if (dieEffect_)
            dieEffect_->transform().SetPositionAndRotation(transform().position(),
                                                           transform().rotation());
        survivorState = SurvivorState::DEAD;
        // Lying on the floor, the downed no longer bar a doorway: a body stepped over, not a
        // post the hitman can stand against for good. Touching it for a cure is measured apart.
        if (capsuleCollider)
            capsuleCollider->isTrigger = true;
        SendStatus(3);
        if (isAI)
            ClearSkill();
        else
            MsgDispatcher::Send(MsgType::OnDeath);
        // Climb may already have switched the agent off, so isStopped is touched only while it is
        // enabled.
        if (navMeshAgent) {
            if (navMeshAgent->enabled())
                navMeshAgent->isStopped = true;
            navMeshAgent->SetEnabled(false);
        }
        // The player going down loses the match at once, whatever the other survivors are doing; a
        // downed bot only leads to the hitman's check below.
        if (IsPlayer() && gp) {
            gp->ChangeGameState(STATE::SURVIVOR_LOSE, GameStateArgs{skinId, this});
            AnayticsManager::Instacce().Event(
                Analytics::kSurvivorFail,
                AnalyticsValues{{"level", std::to_string(gp->setup.wins())},
                                {"reason", "alldead"}});
            gp->isGameEnd = true;
        }
        // Runs after the state has become DEAD, so a check that looks at survivor states finds
        // this one down.
        if (gp && gp->hitmanComp)
            gp->hitmanComp->CheckAndDealSurvivorDead();
        // The effects stay on the body for two seconds before they return to their pools.
        co_await Engine::Wait(2.0);
        ReturnEffect(&GamePlayComp::sp_damage, damageEffect_);
        ReturnEffect(&GamePlayComp::sp_die, dieEffect_);
        ZeroDrift();
        LeaveCure();
    } else {
        // A survivor that lives is in MOVE again straight away, but input stays frozen for another
        // 0.1 s.
        survivorState = SurvivorState::MOVE;
        co_await Engine::Wait(0.1);
        ReturnEffect(&GamePlayComp::sp_damage, damageEffect_);
        ZeroDrift();
        SetInputFrozen(false);
        PlayAnim("Run");
        LeaveCure();
    }
}

// ---------------------------------------------------------------- triggers

void SurvivorComp::OnTriggerEnter(Engine::Collider& other) {
    Engine::GameObject& go = other.gameObject();
    // A pickup already marked as destroyed can still report a touch and must not take effect
    // twice.
    if (go.isDestroyed())
        return;
    GamePlayComp* gp = Controller();
    const std::string& name = go.name();

    if (IsPlayer()) {
        if (auto* box = go.GetComponent<BoxTriggerComp>(); box && !box->isOpen) {
            // Read before the box is opened, so the answer does not depend on what opening does to
            // the box.
            bool keyed = box->hasKey;
            box->PlayOpenAnim(true);
            if (keyed) {
                ++ownKey;
                const GamePlayComp* gp = Controller();
                if (ownKey == 1 && gp)
                    gp->GuideMoment("firstKey");
            }
        }
    }

    // Tested before the MOVE check below, so the exit reacts in other states too.
    if (name == "GameEnd") {
        ReachExit(go);
        return;
    }

    if (survivorState != SurvivorState::MOVE)
        return;

    if (name == "Threshold") {
        if (IsPlayer() && stateName != "Idle")
            Climb(go.transform());
    } else if (name == "bridgeTrigger1" || name == "bridgeTrigger2") {
        Engine::Transform* parent = go.transform().parent();
        if (auto* bridge = parent ? parent->gameObject().GetComponent<BridgeComp>() : nullptr)
            bridge->OnBridgeTrigger(name == "bridgeTrigger1" ? 2 : 1);
    } else if (name == "banana") {
        // Taken off the item list before it is destroyed, so the list does not keep an entry for a
        // dead object.
        if (gp)
            gp->items.RemoveItem(go);
        Engine::Destroy(go);
        StartSequence(BananaSequence());
    } else if (name == "shoes") {
        if (gp)
            gp->items.RemoveItem(go);
        Engine::Destroy(go);
        PickShoes();
    }
}

void SurvivorComp::OnTriggerExit(Engine::Collider& /*other*/) {}

void SurvivorComp::ReachExit(Engine::GameObject& exitTrigger) {
    // Arrival has three outcomes: the player's survivor wins, a bot escaping from a player hitman
    // makes that player lose, and a bot escaping beside a player survivor merely enters GAME_END
    // while the match goes on.
    survivorState = SurvivorState::GAME_END;
    GamePlayComp* gp = Controller();
    if (!gp || gp->isGameEnd)
        return;
    auto face = [this] { transform().SetLocalEulerAngles({0, 120, 0}); };
    if (IsPlayer()) {
        gp->isGameEnd = true;
        SetInputFrozen(true);
        Engine::Transform* exit = &exitTrigger.transform();
        // The exit's root is sought first through ExitComp and then as the trigger's parent, with
        // the trigger itself as the last resort; its children are then switched on.
        if (auto* e = exitTrigger.GetComponentInParent<ExitComp>())
            exit = &e->transform();
        else if (exitTrigger.transform().parent())
            exit = exitTrigger.transform().parent();
        for (Engine::Transform* child : exit->children())
            child->gameObject().SetActive(true);
        ZeroDrift();
        StopMove(true);
        PlayAnim("Win");
        face();
        gp->ChangeGameState(STATE::SURVIVOR_WIN, GameStateArgs{ownKey, this});
        if (hpBar)
            hpBar->SetVisible(false);
    } else if (gp->selfIsHitman) {
        gp->isGameEnd = true;
        ZeroDrift();
        if (rigidBody)
            rigidBody->SetKinematic(true);
        StopMove(true);
        PlayAnim("Win");
        // The escaping survivor may be hidden from the hunter at this moment. Its fade-in still
        // completes, since Update runs StepFade before it tests isGameEnd.
        ShowModel(true);
        face();
        gp->ChangeGameState(STATE::HITMAN_LOSE, GameStateArgs{0, this});
        AnayticsManager::Instacce().Event(Analytics::kHitmanFail);
        if (hpBar)
            hpBar->SetVisible(false);
    }
}

void SurvivorComp::Climb(Engine::Transform& threshold) {
    ++jumpCount;
    if (const GamePlayComp* gp = Controller())
        SendTutorialEvent(gp->setup.tutorial, "climb", std::to_string(jumpCount));
    Vector3 tf = threshold.forward();
    // Lands 1.8 units beyond the threshold on the side the survivor is heading for. With the
    // threshold at z 10 facing +z, walking towards +z ends at 11.8 and walking towards -z at 8.2.
    float side = glm::dot(transform().forward(), tf) > 0 ? 1.8f : -1.8f;
    Vector3 target = threshold.position() + tf * side;
    target.y = 0;
    PlayAnim("Climb");
    // The agent is switched off so that it does not steer against the tween.
    if (navMeshAgent) {
        if (navMeshAgent->enabled())
            navMeshAgent->isStopped = true;
        navMeshAgent->SetEnabled(false);
    }
    ZeroDrift();
    SetInputFrozen(true);
    // The hop passes over the threshold's blocker: the body rides the tween instead of being
    // pushed back by the wall it crosses.
    bool wasKinematic = rigidBody && rigidBody->isKinematic();
    if (rigidBody)
        rigidBody->SetKinematic(true);
    // The survivor may be destroyed during the 1.1 s hop, so the callback holds a reference it can
    // test instead of a bare this.
    Engine::Ref<SurvivorComp> self(this);
    Engine::Tweens::Move(transform(), target, 1.1f).OnComplete([self, wasKinematic] {
        SurvivorComp* s = self.get();
        if (!s)
            return;
        // Restores the earlier setting rather than a fixed one, because a bot's body is kinematic
        // outside the hop as well.
        if (s->rigidBody)
            s->rigidBody->SetKinematic(wasKinematic);
        // A survivor downed in mid-hop must keep its agent off and its present animation, so
        // movement resumes only from MOVE.
        if (s->survivorState == SurvivorState::MOVE) {
            if (s->navMeshAgent) {
                s->navMeshAgent->SetEnabled(true);
                // The tween moved the body without the agent, which has to be placed at the new
                // position before it steers again.
                s->navMeshAgent->Warp(s->transform().position());
                s->navMeshAgent->isStopped = false;
            }
            s->PlayAnim("Run");
            s->ZeroDrift();
        }
        s->SetInputFrozen(false);
    });
}

Engine::Sequence SurvivorComp::BananaSequence() {
    SetInputFrozen(true);
    ZeroDrift();
    StopMove(true);
    SoundManager::PlaySound(AudioTypes::AT_Dizziness);
    PlayAnim("SlideDown");
    Engine::Ref<Engine::GameObject> fx;
    if ((fx = TakeEffect(&GamePlayComp::sp_dizziness, transform())))
        fx->transform().SetLocalPosition({0, 1.6f, 0});
    co_await Engine::Wait(1.5);
    ReturnEffect(&GamePlayComp::sp_dizziness, fx);
    // Only a survivor still in MOVE may be shown getting up; one downed during the slide must stay
    // down. The same test follows the second wait.
    if (survivorState != SurvivorState::MOVE)
        co_return;
    PlayAnim("GetUp");
    co_await Engine::Wait(1.5);
    if (survivorState == SurvivorState::MOVE) {
        SetInputFrozen(false);
        StopMove(false);
        PlayAnim("Run");
        ReturnAIToB1();
    }
}

// ---------------------------------------------------------------- skills

Engine::Sequence SurvivorComp::GunSequence() {
    // Timed from the start, the hitman is hit at 0 s, the muzzle flash shows at 0.4 s, movement
    // returns at 1.4 s and the flash is hidden at 1.9 s.
    GamePlayComp* gp = Controller();
    StopMove(true);
    ZeroDrift();
    SetInputFrozen(true);
    if (gp && gp->hitmanComp) {
        Vector3 to =
            Engine::Vec3::Flat(gp->hitmanComp->transform().position() - transform().position());
        if (Engine::Vec3::SqrMagnitude(to) > 1e-8f)
            transform().SetRotation(Engine::Quat::LookRotation(to));
    }
    SoundManager::PlaySound(AudioTypes::AT_GunShoot);
    PlayAnim("shoot");
    if (gp && gp->hitmanComp)
        gp->hitmanComp->BeGunFire();
    co_await Engine::Wait(0.4);
    // The flash is looked up by node name inside the model; a model without these nodes fires
    // without it.
    Engine::Transform* gun = model_ ? model_->transform().Find("Cylinder021") : nullptr;
    Engine::Transform* flash = gun ? gun->Find("sp_gunShotStar") : nullptr;
    if (flash) {
        flash->SetLocalPosition({-0.25f, 0, 0.12f});
        flash->SetLocalEulerAngles({0, -90, 0});
        flash->gameObject().SetActive(true);
        Looks::RestartParticles(flash->gameObject());
    }
    co_await Engine::Wait(1.0);
    survivorState = SurvivorState::MOVE;
    PlayAnim("Run");
    StopMove(false);
    ZeroDrift();
    // A bot goes back to its AI, while the player regains input and OnSkillEnd is sent.
    if (isAI) {
        ReturnAIToB1();
    } else {
        SetInputFrozen(false);
        MsgDispatcher::Send(MsgType::OnSkillEnd);
    }
    co_await Engine::Wait(0.5);
    if (flash)
        flash->gameObject().SetActive(false);
}

void SurvivorComp::TriggerSkill() {
    skill_->Use();
}

void SurvivorComp::ClearSkill() {
    skill_->Stop();
}

Skill& SurvivorComp::skill() const {
    return *skill_;
}

// ---------------------------------------------------------------- model fades

void SurvivorComp::ShowModel(bool show) {
    // Repeated requests for the same visibility end here, so a running fade is not restarted by
    // them.
    if (modelIsShow == show)
        return;
    Engine::GameObject& model = model_ ? *model_ : gameObject();
    // A downed survivor is drawn opaque and outlined whatever show says, yet modelIsShow still
    // records the request.
    if (survivorState == SurvivorState::DEAD) {
        // The downed stay drawn for the hunter.
        fade_.active = false;
        if (hpBar)
            hpBar->SetVisible(false);
        Looks::SetRenderersEnabled(model, true);
        Looks::SetOutline(model, true);
        Looks::KillFades(model);
        alpha_ = 1;
        Looks::SetAlpha(model, alpha_);
    } else {
        // The fade runs in StepFade: the hunter's cone reveals and hides survivors many times
        // a match, and a tween or sequence per change would allocate each time.
        Looks::KillFades(model);
        // Renderers go on before a fade-in, or it would be invisible; for a fade-out they stay on
        // until StepFade reaches the end.
        if (show)
            Looks::SetRenderersEnabled(model, true);
        Looks::SetOutline(model, false);
        // Starts from the present alpha, so a reversal does not jump: hiding broken off at 0.4
        // climbs from 0.4 to 1 in 0.2 s. Hiding takes 0.5 s.
        fade_ = {true, show, alpha_, show ? 1.0f : 0.0f, 0, show ? 0.2f : 0.5f};
    }
    modelIsShow = show;
}

void SurvivorComp::StepFade(float dt) {
    if (!fade_.active)
        return;
    Engine::GameObject& model = model_ ? *model_ : gameObject();
    fade_.elapsed += dt;
    // Clamped so that a long last frame lands exactly on the target alpha.
    float t = Engine::Evaluate(Engine::kDefaultEase,
                               Engine::Mathf::Clamp01(fade_.elapsed / fade_.duration));
    alpha_ = fade_.from + (fade_.to - fade_.from) * t;
    Looks::SetAlpha(model, alpha_);
    if (fade_.elapsed < fade_.duration)
        return;
    fade_.active = false;
    if (fade_.show) {
        if (modelIsShow)
            Looks::SetOutline(model, true);
    } else if (!modelIsShow) {
        Looks::SetRenderersEnabled(model, false);
    }
    GamePlayComp* gp = Controller();
    // The bar follows the model only once the fade is over, and not after the match has ended,
    // where the exit code has hidden it for good.
    if (hpBar && !(gp && gp->isGameEnd))
        hpBar->SetVisible(modelIsShow);
}

}  // namespace Tovu
