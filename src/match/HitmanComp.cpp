/*
 * Runs a match's hitman, played or bot. While he is in MOVE, a fan of rays looks for survivors
 * each frame, and one close enough is attacked. Init and InitProperty supply the controller, stats
 * and skill, then IsAI picks who controls him. Update drives the scan, the skill timers and the
 * shoes. Attack, gun stun, banana slip and blink run as sequences with waits, sharing hitmanState,
 * the input freeze and the movement stop with the frame code.
 */
#include "match/HitmanComp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "config/ConfigMan.h"
#include "core/MsgDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "match/CharacterHooks.h"
#include "match/CharacterTables.h"
#include "match/GamePlayComp.h"
#include "match/HitmanCircleComp.h"
#include "match/HitmanSkills.h"
#include "match/MoveComp.h"
#include "match/Parameters.h"
#include "match/SurvivorComp.h"
#include "services/AnalyticsEvents.h"
#include "services/AnayticsManager.h"
#include "services/SoundManager.h"

namespace Tovu {

using Engine::Vector3;
using STATE = GamePlayComp::STATE;

namespace {
constexpr float kCrossFade = 0.05f;
// Distance he must cover before the next speed trail effect may appear.
constexpr float kTrailStep = 1.2f;
// Seconds of MOVE time between two calls of ZeroDrift.
constexpr float kDriftClearInterval = 2.0f;

const Parameters& P() {
    return Parameters::Get();
}

// The sound of each hitman's strike, by skin id.
constexpr std::array<AudioTypes, 6> kAttackSounds{AudioTypes::AT_Gunzi, AudioTypes::AT_Knife,
                                                  AudioTypes::AT_Gunzi, AudioTypes::AT_Punch,
                                                  AudioTypes::AT_Knife, AudioTypes::AT_Punch};

}  // namespace

// Starts with the skill for id 1, because skill_ is used without null checks; InitProperty swaps
// in the one for the actual skin.
HitmanComp::HitmanComp() : skill_(MakeHitmanSkill(1, *this)) {}
HitmanComp::~HitmanComp() = default;

void HitmanComp::Awake() {
    CharacterComp::Awake();
    if (Engine::Transform* s = transform().Find("Scan")) {
        scanGo = &s->gameObject();
        scanMesh.Attach(*scanGo);
    }
    ChangeToNormal();
}

void HitmanComp::OnDestroy() {
    Looks::DestroyEffect(clone);
    Looks::DestroyEffect(dizzyEffect_);
}

// The topmost transform above the hitman, handed to SpawnAt for the blink flashes. The cast is
// needed to reach transform() from a const method.
Engine::Transform* HitmanComp::LevelRoot() const {
    return &const_cast<HitmanComp*>(this)->transform().root();
}

// ---------------------------------------------------------------- stats and control

void HitmanComp::Init(GamePlayComp& gp) {
    gamePlayComp = &gp;
    // No hit distance is below -1, so a tutorial level with attacks switched off still scans and
    // shows survivors but never strikes.
    killDis = gp.setup.tutorial.hitmanAttacks ? P().killDis : -1.0f;
}

// Speed and radius have separate levels, so each comes from the row of its own level: speed level
// 3 and radius level 1 read MoveSpeed from the row of Level 3 and Radius from that of Level 1. The
// remaining stats come from the first row of the id. A missing row or level is logged and the
// fields concerned keep their current values.
void HitmanComp::InitProperty(int skin, int speedLv, int radiusLv) {
    skinId = skin;
    speedLevel = speedLv;
    radiusLevel = radiusLv;
    skill_ = MakeHitmanSkill(skinId, *this);
    const std::string id = std::to_string(skinId);
    const std::string speedText = std::to_string(speedLevel);
    const std::string radiusText = std::to_string(radiusLevel);
    auto rows = Config::ConfigMan::Instance().Data<Config::HitmanLevel>().FindAll_Id(id);
    if (rows.empty())
        Engine::Log::Error("CSV/HitmanLevel: no row with Id {}", id);
    bool speedFound = false, radiusFound = false;
    for (const auto* row : rows) {
        if (row->Level == speedText) {
            moveBaseSpeed = CharacterTables::Float(row->MoveSpeed, "HitmanLevel", row->Index,
                                                   "MoveSpeed", moveBaseSpeed);
            speedFound = true;
        }
        if (row->Level == radiusText) {
            scanRadius = CharacterTables::Float(row->Radius, "HitmanLevel", row->Index, "Radius",
                                                scanRadius);
            radiusFound = true;
        }
    }
    if (!rows.empty()) {
        if (!speedFound)
            Engine::Log::Error("CSV/HitmanLevel: no row with Id {} and Level {}", id, speedText);
        if (!radiusFound)
            Engine::Log::Error("CSV/HitmanLevel: no row with Id {} and Level {}", id, radiusText);
        const auto* first = rows.front();
        angle = CharacterTables::Int(first->Angle, "HitmanLevel", first->Index, "Angle", angle);
        attackValue = CharacterTables::Float(first->AttackValue, "HitmanLevel", first->Index,
                                             "AttackValue", attackValue);
        preAttackTime = CharacterTables::Float(first->PreAttackTime, "HitmanLevel", first->Index,
                                               "PreAttackTime", preAttackTime);
        attackDistance = CharacterTables::Float(first->AttackDistance, "HitmanLevel", first->Index,
                                                "AttackDistance", attackDistance);
        attackInterval = CharacterTables::Float(first->AttackInterval, "HitmanLevel", first->Index,
                                                "AttackInterval", attackInterval);
    }
    // RunScan divides by the angle and the fan's size follows from it, so a value out of range is
    // replaced before the mesh is built.
    if (angle < 1 || angle > 360) {
        Engine::Log::Error("CSV/HitmanLevel: Id {}: Angle {} is outside 1..360; using 60", id,
                           angle);
        angle = 60;
    }
    BuildScanMesh();
    // Comes last, so that the skill is initialised with the stats loaded and the fan built.
    skill_->Init();
}

// A fan of 2·angle + 1 rim vertices half a degree apart around vertex 0.
void HitmanComp::BuildScanMesh() {
    // Angle 60 gives 121 rim vertices from -30 to +30 degrees, so 122 vertices with the tip, and
    // 120 triangles.
    const int rim = 2 * angle + 1;
    const int half = angle / 2;
    scanVector3s.assign(static_cast<std::size_t>(rim) + 1, Vector3(0));
    scanUVs.assign(static_cast<std::size_t>(rim) + 1, Engine::Vector2(0));
    // The tip lies 0.2 above the rim, which gives the fan a slight slope.
    scanVector3s[0] = {0, 0.2f, 0};
    scanUVs[0] = {0.5f, 0};
    for (int k = 0; k < rim; ++k) {
        float phi =
            (0.5f * static_cast<float>(k) - static_cast<float>(half)) * Engine::Mathf::Deg2Rad;
        scanVector3s[static_cast<std::size_t>(k) + 1] = {scanRadius * std::sin(phi), 0,
                                                         scanRadius * std::cos(phi)};
    }
    // Triangles join the tip to two neighbouring rim vertices. RunScan moves only the rim, so
    // these indices hold until the angle changes.
    scanIndexs.clear();
    scanIndexs.reserve(static_cast<std::size_t>(rim - 1) * 3);
    for (int i = 2; i <= rim; ++i) {
        scanIndexs.push_back(0);
        scanIndexs.push_back(static_cast<std::uint32_t>(i - 1));
        scanIndexs.push_back(static_cast<std::uint32_t>(i));
    }
    // Room reserved once, so the lists refilled by every scan need no new memory while they hold
    // 16 entries or fewer.
    touched_.reserve(16);
    scanTargets_.reserve(16);
    scanMesh.Upload(scanVector3s, scanIndexs, scanUVs);
}

// Call it after InitProperty: the agent's speed is taken from moveBaseSpeed, and ArmBot must reach
// the skill of the final skin.
void HitmanComp::IsAI(bool ai) {
    isAI = ai;
    const Parameters& p = P();
    if (ai) {
        if (navMeshAgent)
            navMeshAgent->SetEnabled(true);
        // The bot component is added once; a later call with true reuses it.
        if (!hitmanAIComp) {
            hitmanAIComp = CharacterHooks::AddHitmanAI(gameObject());
            if (hitmanAIComp && Controller()) {
                hitmanAIComp->Init(*Controller(), *this);
                hitmanAIComp->AttachAI();
            }
        }
        if (cylinder) {
            bool show = CharacterHooks::DebugViews();
            if (show) {
                float r = hitmanAIComp ? hitmanAIComp->viewRadius() : viewRadius;
                cylinder->transform().SetLocalScale({r, 0.02f, r});
            }
            cylinder->SetActive(show);
        }
        // Both flags are cleared before ArmBot, so that whatever the skill sets there is kept.
        inSkillEffect = false;
        needFillTimer = false;
        skill_->ArmBot();
    } else {
        PlayAnim("Run");
        if (cylinder)
            cylinder->SetActive(false);
        moveComp = GetComponent<MoveComp>();
        needFillTimer = false;
        inSkillEffect = false;
    }
    if (navMeshAgent)
        navMeshAgent->speed = moveBaseSpeed * p.AIMoveSpeed;
}

void HitmanComp::ShowCircleS(bool show) {
    if (hitmanCircleComp)
        hitmanCircleComp->ShowCircleS(show);
}

// Tells whether the agent has nothing left to walk. A pending path counts as still moving and is
// tested before the distance is read; an infinite distance, one within the stopping distance, or
// no path at all counts as arrived.
bool HitmanComp::IsMoveEnd() const {
    if (!navMeshAgent)
        return true;
    if (navMeshAgent->pathPending())
        return false;
    float left = navMeshAgent->remainingDistance();
    if (std::isinf(left) || left <= navMeshAgent->stoppingDistance)
        return true;
    return !navMeshAgent->hasPath();
}

// The name is stored even when the model is hidden and its fade is skipped. A clone gets the same
// animation, so the two stay alike.
void HitmanComp::PlayAnim(std::string_view name) {
    stateName.assign(name);
    if (!model_ || model_->activeSelf())
        Looks::CrossFade(animator, name, kCrossFade);
    if (clone)
        Looks::CrossFade(cloneAnimControl, name, kCrossFade);
}

// Brings him to rest for the ending: the body becomes kinematic and loses its velocity, and
// movement and input are stopped.
void HitmanComp::HitmanEnd() {
    if (rigidBody) {
        rigidBody->SetKinematic(true);
        rigidBody->ZeroVelocity();
    }
    StopMove(true);
    SetInputFrozen(true);
}

// Does nothing for a played hitman, so the sequences can call it without asking who is in control.
void HitmanComp::ReturnAIToB1() {
    if (isAI && hitmanAIComp)
        hitmanAIComp->ChangeToB1State();
}

void HitmanComp::ShowScan(bool show) {
    if (scanGo)
        scanGo->SetActive(show);
}

void HitmanComp::SetModelVisible(bool visible) {
    if (model_)
        model_->SetActive(visible);
}

void HitmanComp::ChangeToNormal() {
    if (scanGo)
        Looks::SetEmission(*scanGo, kNormalColor);
}

void HitmanComp::ChangeToFindSurvivor() {
    if (scanGo)
        Looks::SetEmission(*scanGo, kFindColor);
}

// ---------------------------------------------------------------- every frame

void HitmanComp::Update() {
    GamePlayComp* gp = Controller();
    // Once the match has ended nothing below advances, the skill timers and the shoes included.
    if (!gp || gp->isGameEnd)
        return;
    const float dt = Engine::Time::deltaTime();

    if (hitmanState == HitmanState::MOVE) {
        Vector3 pos = transform().position();
        // lastPos moves on with or without a speed bonus, so distance walked before the shoes are
        // picked up does not pile up into a burst of trail effects.
        if (Engine::Vec3::Distance(pos, lastPos) > kTrailStep) {
            lastPos = pos;
            if (addMoveSpeed > 0.1f)
                gp->pools.ShowSpeedUp(transform());
        }
        RunScan();
        rigidybodyTimer += dt;
        if (rigidybodyTimer >= kDriftClearInterval) {
            rigidybodyTimer = 0;
            ZeroDrift();
        }
    }

    // Neither the flag nor the timer is reset here, so the skill's Stop has to do it; otherwise it
    // would be called again every frame. The bot's timer below depends on Use in the same way.
    if (inSkillEffect) {
        skillEffectTimer -= dt;
        if (skillEffectTimer < 0)
            ClearSkill();
    }

    if (isAI && needFillTimer) {
        skillFillTimer -= dt;
        if (skillFillTimer < 0)
            TriggerSkill();
    }

    StepShoes(dt);

    skill_->Update();
}

// Casts the fan and does three jobs in one pass: finds survivors, shapes the drawn cone and starts
// the attack. Rays are half a degree apart and centred on the hitman's yaw: with angle 60 and yaw
// 90, ray 0 points to 60 degrees and ray 120 to 120.
void HitmanComp::RunScan() {
    GamePlayComp* gp = Controller();
    const bool playerHunts = gp && gp->selfIsHitman;
    const int rays = 2 * angle + 1;
    const int half = angle / 2;
    const float yaw = transform().eulerAngles().y;
    const Vector3 origin = scanGo ? scanGo->transform().position() : transform().position();
    // Squeezes a fan of any angle into the same 60 degree wedge of the texture. With angle 120 the
    // factor is 0.5, so the edge at 60 degrees is looked up at 30, and at full reach u is sin(30)
    // + 0.5 = 1.
    const float uvFactor = 60.0f / static_cast<float>(angle);
    const float R = scanRadius;
    // The loop writes vertex i + 1 for ray i, so the arrays must match the current angle before it
    // starts.
    if (scanVector3s.size() != static_cast<std::size_t>(rays) + 1)
        BuildScanMesh();

    sawSurvivor_ = false;
    touched_.clear();
    // Off screen only the rays that can reach a survivor are cast: the others would shape
    // nothing but the mesh.
    const bool drawn = ConeIsDrawn();
    // Needed for a drawn cone too, since it fills the target list that SurvivorHit searches; only
    // the ray marks go unused then.
    const bool anyInReach = FindScanTargets(origin, yaw - static_cast<float>(half), rays);
    if (drawn || anyInReach) {
        for (int i = 0; i < rays; ++i) {
            if (!drawn && !scanRays_[static_cast<std::size_t>(i)])
                continue;
            float theta = (yaw - static_cast<float>(half) + 0.5f * static_cast<float>(i)) *
                          Engine::Mathf::Deg2Rad;
            Vector3 dir{std::sin(theta), 0, std::cos(theta)};
            Engine::RaycastHit hit;
            float f = R;
            if (Engine::Physics::Raycast(origin, dir, R, hit)) {
                // A survivor does not shorten the cone: f stays at the full radius and the fan is
                // drawn across the body. Other colliders cut it at the hit.
                if (SurvivorComp* s = SurvivorHit(*hit.collider)) {
                    if (!sawSurvivor_)
                        ChangeToFindSurvivor();  // once a frame, however many rays touch
                    sawSurvivor_ = true;
                    // A player hunting sees the survivors his rays touch. They are noted here once
                    // each, so the loop at the end can hide the others.
                    if (playerHunts) {
                        s->ShowModel(true);
                        if (std::find(touched_.begin(), touched_.end(), s) == touched_.end())
                            touched_.push_back(s);
                    }
                    SurvivorState st = s->survivorState;
                    // Survivors already struck, dead or being cured are passed over, so the first
                    // ray that meets an eligible one within killDis decides the victim.
                    if (hit.distance < killDis && st != SurvivorState::BEATTACK &&
                        st != SurvivorState::DEAD && st != SurvivorState::IN_CURE && gp &&
                        !gp->isGameEnd && hitmanState != HitmanState::ATTACK) {
                        Attack(*s);
                        // Leaves the rest of the scan undone, as Attack has hidden the cone: no
                        // mesh upload and no hiding of survivors this frame. Scanning resumes when
                        // the state is MOVE again.
                        return;
                    }
                } else {
                    f = hit.distance;
                }
            }
            if (!drawn)
                continue;
            // The mesh hangs below the hitman and turns with him, so its angle leaves out the yaw
            // that theta includes.
            float phi =
                (0.5f * static_cast<float>(i) - static_cast<float>(half)) * Engine::Mathf::Deg2Rad;
            std::size_t v = static_cast<std::size_t>(i) + 1;
            scanVector3s[v] = {f * std::sin(phi), 0, f * std::cos(phi)};
            scanUVs[v] = {std::sin(uvFactor * phi) * f / R + 0.5f,
                          std::cos(uvFactor * phi) * f / R};
        }
        if (drawn)
            scanMesh.Upload(scanVector3s, scanIndexs, scanUVs);
    }
    if (!sawSurvivor_)
        ChangeToNormal();
    if (playerHunts) {
        // Hides the survivors no ray touched this frame, but leaves the visibility of those being
        // cured or at the end of their game alone.
        for (SurvivorComp* s : gp->survivorComps) {
            if (!s || std::find(touched_.begin(), touched_.end(), s) != touched_.end())
                continue;
            if (s->survivorState == SurvivorState::GAME_END ||
                s->survivorState == SurvivorState::IN_CURE)
                continue;
            s->ShowModel(false);
        }
    }
}

// Needs both an active scan object and a renderer with graphics. When false, RunScan can skip rays
// and the mesh upload.
bool HitmanComp::ConeIsDrawn() const {
    if (!scanGo || !scanGo->activeInHierarchy())
        return false;
    const auto* render = gameObject().world().FindSystem<Engine::RenderSystem>();
    return render && render->hasGraphics();
}

// Lists the survivors' colliders and marks the rays that might meet one, with firstRayDeg as the
// heading of ray 0. Marking a ray too many costs just a cast, while a missing mark would lose a
// survivor, so the estimate errs on the wide side. Returns false if no ray is marked.
bool HitmanComp::FindScanTargets(const Vector3& origin, float firstRayDeg, int rays) {
    // Slack for the rounding of ray directions and bounds: far more than either can be off.
    constexpr float kSlackDegrees = 1.0f;
    constexpr float kSlack = 0.05f;
    scanTargets_.clear();
    scanRays_.reset();
    const GamePlayComp* gp = Controller();
    const auto* physics = gameObject().world().FindSystem<Engine::PhysicsSystem>();
    if (!gp || !physics)
        return false;
    const int lastRay = std::min(rays, kMaxRays) - 1;
    for (SurvivorComp* s : gp->survivorComps) {
        Engine::GroundRect box;
        if (!s || !s->capsuleCollider || !physics->RayBounds(*s->capsuleCollider, box))
            continue;
        scanTargets_.push_back({s->capsuleCollider, s});
        // The body's bounds as a circle seen from the origin: within reach, and which rays.
        const float dx = 0.5f * (box.minX + box.maxX) - origin.x;
        const float dz = 0.5f * (box.minZ + box.maxZ) - origin.z;
        // Half the diagonal of the ground rectangle, so the circle covers its corners whichever
        // way the body is seen.
        const float r = 0.5f * std::hypot(box.maxX - box.minX, box.maxZ - box.minZ) + kSlack;
        const float d = std::hypot(dx, dz);
        if (d - r > scanRadius)
            continue;
        // The origin lies inside the circle, where no viewing angle exists and asin would get a
        // ratio of 1 or more, so every ray is marked.
        if (d <= r) {
            for (int i = 0; i <= lastRay; ++i)
                scanRays_.set(static_cast<std::size_t>(i));
            continue;
        }
        // Half the angle the circle fills as seen from the origin. With r 0.5 and d 5 it is about
        // 5.7 degrees, 6.7 with the slack. For a body straight ahead in a 60 degree fan, from is
        // 30, and rays 47 to 73 are marked around the middle ray 60.
        const float spread = std::asin(r / d) * Engine::Mathf::Rad2Deg + kSlackDegrees;
        float from = std::atan2(dx, dz) * Engine::Mathf::Rad2Deg - firstRayDeg;
        // Brings the heading relative to ray 0 into one turn from 0 to 360, so -10 becomes 350.
        from -= 360.0f * std::floor(from / 360.0f);
        // Rays are half a degree apart; a fan wider than 180 degrees can meet the body again
        // a turn on.
        for (float turn : {-360.0f, 0.0f, 360.0f}) {
            // The limits cut the span to the fan and leave an empty range if it misses. A body
            // centred 2 degrees before ray 0 has from 358; with a spread of 6, the turn of -360
            // gives -8 to 4 degrees, hence rays 0 to 8.
            const int a = std::max(0, static_cast<int>(std::ceil(2 * (from + turn - spread))));
            const int b =
                std::min(lastRay, static_cast<int>(std::floor(2 * (from + turn + spread))));
            for (int i = a; i <= b; ++i)
                scanRays_.set(static_cast<std::size_t>(i));
        }
    }
    return scanRays_.any();
}

// Compares addresses with the list FindScanTargets made for this scan, so that must run first.
// Null means the ray met something else, such as a wall.
SurvivorComp* HitmanComp::SurvivorHit(const Engine::Collider& c) const {
    for (const ScanTarget& t : scanTargets_)
        if (t.body == &c)
            return t.survivor;
    return nullptr;
}

// Setting the state first ends scanning and pickups until AttackSequence restores MOVE. The
// survivor is told of the blow at once, not after the wait.
void HitmanComp::Attack(SurvivorComp& survivor) {
    hitmanState = HitmanState::ATTACK;
    skill_->OnAttack();
    SetInputFrozen(true);
    ShowScan(false);
    ZeroDrift();
    // Skin 1 uses entry 0 and skin 6 entry 5; an id outside that range strikes without a sound.
    if (skinId >= 1 && skinId <= static_cast<int>(kAttackSounds.size()))
        SoundManager::PlaySound(kAttackSounds[static_cast<std::size_t>(skinId - 1)]);
    PlayAnim("Attack");
    survivor.AttackByHitman(attackValue);
    StartSequence(AttackSequence());
}

Engine::Sequence HitmanComp::AttackSequence() {
    co_await Engine::Wait(1.1);
    GamePlayComp* gp = Controller();
    // If the match ended during the wait, the freeze and the hidden cone are left as they are for
    // the ending.
    if (gp && gp->isGameEnd)
        co_return;
    hitmanState = HitmanState::MOVE;
    PlayAnim("Run");
    SetInputFrozen(false);
    // While a clone is out the cone stays hidden, here and after a stun.
    ShowScan(!inClone);
    ReturnAIToB1();
}

// Counts the kill before any return, so a bot's kills are counted too. Only a played hitman ends
// the match here, once no survivor is left. isGameEnd is set before the state change, so Update
// and the waiting sequences that test it already see the match as over.
void HitmanComp::CheckAndDealSurvivorDead() {
    ++killNum;
    GamePlayComp* gp = Controller();
    if (isAI || !gp || gp->isGameEnd || !gp->CheckAllSurvivorDead())
        return;
    gp->isGameEnd = true;
    hitmanState = HitmanState::WIN;
    HitmanEnd();
    gp->ChangeGameState(STATE::HITMAN_WIN, GameStateArgs{killNum, nullptr});
    AnayticsManager::Instacce().Event(
        Analytics::kHitmanWin,
        AnalyticsValues{{"level", std::to_string(gp->setup.wins())}, {"reason", "alldead"}});
}

// ---------------------------------------------------------------- stun and items

void HitmanComp::BeGunFire() {
    StartSequence(GunStunSequence());
}

// Holds him for 1 s, then leaves him dizzy for S3SkillEffectTime. BE_GUN_FIRE keeps the scan and
// pickups off for the whole time.
Engine::Sequence HitmanComp::GunStunSequence() {
    hitmanState = HitmanState::BE_GUN_FIRE;
    SetInputFrozen(true);
    StopMove(true);
    ShowScan(false);
    ZeroDrift();
    co_await Engine::Wait(1.0);
    SoundManager::PlaySound(AudioTypes::AT_Dizziness);
    PlayAnim("GetDizziness");
    if (GamePlayComp* gp = Controller()) {
        // A second stun may start while the first still runs. Both share dizzyEffect_, so the
        // earlier effect goes back to its pool before another is taken.
        gp->pools.ReturnEffect(gp->sp_dizziness, dizzyEffect_);
        dizzyEffect_ = gp->pools.TakeEffect(gp->sp_dizziness, transform());
        if (dizzyEffect_)
            dizzyEffect_->transform().SetLocalPosition({0, 1.6f, 0});
    }
    co_await Engine::Wait(P().S3SkillEffectTime);
    // Looked up again after the wait, as the controller may be gone by then; with no pool to
    // return to, the effect is destroyed instead.
    GamePlayComp* gp = Controller();
    if (gp)
        gp->pools.ReturnEffect(gp->sp_dizziness, dizzyEffect_);
    else
        Looks::DestroyEffect(dizzyEffect_);
    // A result decided during the stun keeps the hitman where the closing scene put it.
    if (gp && gp->isGameEnd)
        co_return;
    SetInputFrozen(false);
    StopMove(false);
    ShowScan(!inClone);
    PlayAnim("Run");
    ReturnAIToB1();
    hitmanState = HitmanState::MOVE;
}

void HitmanComp::OnTriggerEnter(Engine::Collider& other) {
    if (hitmanState != HitmanState::MOVE)
        return;
    Engine::GameObject& go = other.gameObject();
    // An item already used up may still report a contact, and must not count twice.
    if (go.isDestroyed())
        return;
    GamePlayComp* gp = Controller();
    if (go.name() == "banana") {
        if (gp)
            gp->items.RemoveItem(go);
        Engine::Destroy(go);
        StartSequence(BananaSequence());
    } else if (go.name() == "shoes") {
        if (gp)
            gp->items.RemoveItem(go);
        Engine::Destroy(go);
        PickShoes();
    }
}

// Unlike the gun stun, the slip leaves hitmanState at MOVE, so the scan goes on and an attack or a
// shot can take over meanwhile.
Engine::Sequence HitmanComp::BananaSequence() {
    SetInputFrozen(true);
    ZeroDrift();
    StopMove(true);
    SoundManager::PlaySound(AudioTypes::AT_Dizziness);
    PlayAnim("SlideDown");
    // Kept local, apart from dizzyEffect_, so a slip and a stun that overlap each return their own
    // effect.
    Engine::Ref<Engine::GameObject> fx;
    if (GamePlayComp* gp = Controller()) {
        fx = gp->pools.TakeEffect(gp->sp_dizziness, transform());
        if (fx)
            fx->transform().SetLocalPosition({0, 1.6f, 0});
    }
    co_await Engine::Wait(1.5);
    if (GamePlayComp* gp = Controller())
        gp->pools.ReturnEffect(gp->sp_dizziness, fx);
    else
        Looks::DestroyEffect(fx);
    // Another state has taken over, so getting up and freeing the input are left to the sequence
    // that set it.
    if (hitmanState != HitmanState::MOVE)
        co_return;
    PlayAnim("GetUp");
    co_await Engine::Wait(1.5);
    SetInputFrozen(false);
    StopMove(false);
    PlayAnim("Run");
    ReturnAIToB1();
}

// ---------------------------------------------------------------- skills

bool HitmanComp::CanJump() {
    if (!sp_target || !navMeshAgent || !navMeshAgent->enabled())
        return false;
    // Placed ahead in local space and read back in world space, so the landing point follows the
    // way he faces.
    sp_target->transform().SetLocalPosition({0, 0, P().H2SkillDis});
    Vector3 marker = sp_target->transform().position();
    if (!navMeshAgent->CalculatePath(marker, jumpPath_) || jumpPath_.corners.empty())
        return false;
    // The path may stop short of the marker. Up to 1 unit on the ground is accepted: ending 0.8
    // away allows the jump, 1.5 away does not.
    return Engine::Vec3::Distance(Engine::Vec3::Flat(jumpPath_.corners.back()),
                                  Engine::Vec3::Flat(marker)) <= 1.0f;
}

// Shows the marker without placing it, which is CanJump's work; BlinkTo hides it again.
void HitmanComp::ShowJumpPoint() {
    if (sp_target)
        sp_target->SetActive(true);
    inShowJump = true;
    ShowCircleS(true);
}

void HitmanComp::OnSkillReady() {
    if (skill_->LightsRingWhenReady())
        ShowCircleS(true);
}

void HitmanComp::OnEffectEnd() {
    ShowCircleS(false);
}

void HitmanComp::TriggerSkill() {
    skill_->Use();
}

void HitmanComp::ClearSkill() {
    skill_->Stop();
}

Skill& HitmanComp::skill() const {
    return *skill_;
}

// Agent and body are switched off first, so that neither moves him while BlinkSequence sets his
// position. The sequence switches both on again.
void HitmanComp::BlinkTo(Vector3 target) {
    if (navMeshAgent) {
        navMeshAgent->isStopped = true;
        navMeshAgent->SetEnabled(false);
    }
    if (rigidBody)
        rigidBody->SetKinematic(true);
    inShowJump = false;
    if (sp_target)
        sp_target->SetActive(false);
    StartSequence(BlinkSequence(target));
}

Engine::Sequence HitmanComp::BlinkSequence(Vector3 target) {
    GamePlayComp* gp = Controller();
    Engine::Ref<Engine::GameObject> first;
    if (gp)
        first = Looks::SpawnAt(gp->sp_flash, transform().position(), 0.5f, LevelRoot());
    co_await Engine::Wait(0.2);
    SetModelVisible(false);
    co_await Engine::Wait(0.3);
    Looks::DestroyEffect(first);
    // Shown again just before the move, but with no wait between the two, so he reappears at the
    // target 0.5 s after the first flash.
    SetModelVisible(!inClone);
    transform().SetPosition(target);
    if (rigidBody)
        rigidBody->SetKinematic(false);
    if (navMeshAgent) {
        // The agent is enabled before Warp, which sets it down at the target so that it does not
        // carry on from the old place.
        navMeshAgent->SetEnabled(true);
        navMeshAgent->Warp(target);
        navMeshAgent->isStopped = false;
    }
    ZeroDrift();
    ReturnAIToB1();
    gp = Controller();
    // The sequence ends here and cannot clear up later, so the second flash gets a delayed destroy
    // of 0.8 s.
    if (gp)
        if (Engine::GameObject* second = Looks::SpawnAt(gp->sp_flash, target, 0.5f, LevelRoot()))
            Engine::Destroy(*second, 0.8f);
}

}  // namespace Tovu
