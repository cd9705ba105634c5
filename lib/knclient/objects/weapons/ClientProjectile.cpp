/*
 * Turns a shared projectile's moves and notices into effects, sound and client-side bookkeeping.
 * The first position change fixes the launch point and starts the held effects, later moves carry
 * them along, and a detonation or the destructor ends them. Notify is the hub: the projectile's
 * own messages drive firing, impact, splash, dud and detonation, while messages from a watched
 * weapon or second stage go to the lock and stage handlers. One-off effects go through the
 * deferred queue, whereas the trail and tail are held by this object. Whether the shot is the
 * local player's is stored as a flag on the shared projectile, and that flag decides steering,
 * fly-by and who watches the second stages.
 */
#include "knclient/objects/weapons/ClientProjectile.h"
#include "knclient/game/parts/KorvaneGameFire.h"
#include "knclient/game/parts/KorvaneGameShots.h"
#include "knclient/objects/ContentName.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/weapons/NetworkProjectileBehavior.h"
#include "knclient/properties/ClientProjectileProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kClass = "ClientProjectile";
// Effects started on the projectile: the engine's mode for infinite effects.
constexpr uint32_t kHeldEffectFlags = 2;
// Effects queued for the frame's flush: any kind.
constexpr uint32_t kQueuedEffectFlags = 3;
// Range-search kinds of the lasher and the flak.
constexpr int32_t kLasherSearchKind = 19, kFlakSearchKind = 12;
constexpr uint32_t kRangeSearchMode = 2;

}  // namespace FILE_LOCAL
}  // namespace

// The guid is copied here, so logs and stage matching need no further look at the object; a null
// object gives 0, which WantsFlyBy refuses. The cast leaves mRecord null when the properties are
// of another type, so code that reads the record must test it or run after such a test.
ClientProjectile::ClientProjectile(GameObject* object, ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties),
      mGuid(object != nullptr ? object->GetGuid() : 0),
      mRecord(dynamic_cast<ClientProjectileProperties*>(properties)) {}

ClientProjectile::~ClientProjectile() {
    // A detonation has normally ended the effects already; the bit keeps them from being ended a
    // second time here.
    if (!TestState(kEffectsEnded)) {
        EndEffects();
    }
    SetFlakTarget(nullptr);
    // The weapon and the stages hold this object as an observer and can outlive it, so the
    // registrations have to go before the memory does.
    SetLockSource(nullptr);
    // Ends because WatchStage with false erases the entry it is given; null is never put in the
    // list, so its early return for null cannot stall the loop.
    while (!mWatchedStages.empty()) {
        WatchStage(mWatchedStages.back(), false);
    }
    StopFlightSound();
}

// The kind is tested before the static cast, so an object of another kind yields null instead of a
// bad pointer. Callers treat null as having no projectile behaviour to show.
Projectile* ClientProjectile::GetProjectile() const {
    GameObject* object = GetGameObject();
    return object != nullptr && object->IsKindOf(ObjectClassId::Projectile)
               ? static_cast<Projectile*>(object)
               : nullptr;
}

bool ClientProjectile::Initialize() {
    const bool result = ClientGameObject::Initialize();
    ClientGameObjectManager* manager = GetClientManager();
    SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    // A missing sound system still enters this branch, while one that is switched off skips it,
    // which leaves the fly-by bit untouched.
    if (mRecord != nullptr && mRecord->TestProjectileFlag(ClientProjectileProperties::kSoundLoop) &&
        (sound == nullptr || !sound->IsSoundOff())) {
        const StringRef name = mRecord->GetRandomSound();
        if (sound != nullptr && contentname::IsSet(name)) {
            auto emitter = std::make_unique<SoundEmitter>(*sound);
            // Kept only when it started: a sample the sound system does not
            // know leaves the projectile silent.
            if (emitter->StartExplicit(name, mRecord->soundMin, mRecord->soundRange,
                                       mRecord->soundVolume, true, GetGameObject()->GetPosition(),
                                       0)) {
                mFlightSound = std::move(emitter);
            }
        }
        // Set even when no emitter was kept: a projectile whose record asks for a looping flight
        // sound gets no fly-by, whether or not the loop started.
        SetState(kNoFlyBy, true);
    }
    return result;
}

// Called before the first move, this wins over the position found there, and the effects then
// start from it. Called later, it still changes the point from which OnDetonated measures the
// distance flown.
void ClientProjectile::SetLaunchPosition(const Vector3d& position) {
    mLaunchPosition = position;
    mLaunchSet = true;
}

void ClientProjectile::OnPositionChanged() {
    const GameObject& shared = *GetGameObject();
    if (TestState(kFirstMovePending)) {
        mLaunchTime = GameClock::Get()->now;
        // The launch position has to be settled before StartEffects, which places both effects
        // there and not at the current position.
        if (!mLaunchSet) {
            mLaunchPosition = shared.GetPosition();
        }
        // Cleared once and not set again in this code, so the launch time is taken and the effects
        // are started a single time; from the second move on, the effects are moved instead.
        SetState(kFirstMovePending, false);
        StartEffects();
    } else {
        if (mProjectileEffect != nullptr) {
            // The homing and guided kinds turn sharply: their trail is
            // spooled along the velocity so it bends with them.
            if (IsHoming() || (GetProjectile() != nullptr && GetProjectile()->IsPlayerGuided())) {
                mProjectileEffect->SetSpooledPosition(shared.GetPosition(), shared.GetVelocity());
            } else {
                mProjectileEffect->SetPosition(shared.GetPosition());
            }
        }
        if (mTailEffect != nullptr) {
            mTailEffect->SetPosition(shared.GetPosition());
        }
    }
    ClientGameObject::OnPositionChanged();
}

void ClientProjectile::OnOrientationChanged() {
    ClientGameObject::OnOrientationChanged();
    const std::array<int32_t, 3>& angles = GetGameObject()->GetOrientation();
    if (mProjectileEffect != nullptr) {
        mProjectileEffect->SetOrientation(angles);
    }
    if (mTailEffect != nullptr) {
        mTailEffect->SetOrientation(angles);
    }
}

void ClientProjectile::DropLocalBehavior() {
    ClientGameObject::DropLocalBehavior();
    // The network behavior fills the gap only if the base class left none, so a behavior it has
    // chosen is not replaced.
    if (GetBehavior() == nullptr) {
        SetBehavior(std::make_unique<NetworkProjectileBehavior>());
    }
}

void ClientProjectile::StartEffects() {
    if (mRecord == nullptr) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    Projectile* projectile = GetProjectile();
    StringRef name = StringRef::NullName();
    // The local player's own guided shot gets no projectile effect, but its tail effect below is
    // still started.
    const bool guidedSlave = projectile != nullptr && projectile->IsPlayerGuided() && IsSlave();
    if (mRecord->GetProjectileEffect(name, shared.GetEmpire(), 0.0f) && !guidedSlave &&
        contentname::IsSet(name)) {
        mProjectileEffect = std::make_unique<EffectHolder>(Engine());
        // A holder that fails to start is dropped, so a non-null pointer means a running effect
        // and the move and orientation handlers need no other test.
        if (!mProjectileEffect->Start(name, mLaunchPosition, shared.GetOrientation(),
                                      FILE_LOCAL::kHeldEffectFlags)) {
            mProjectileEffect.reset();
        }
    }
    if (contentname::IsSet(mRecord->tailEffect)) {
        mTailEffect = std::make_unique<EffectHolder>(Engine());
        if (!mTailEffect->Start(mRecord->tailEffect, mLaunchPosition, shared.GetOrientation(),
                                FILE_LOCAL::kHeldEffectFlags)) {
            mTailEffect.reset();
        }
    }
}

// Ends both held effects and records it for the destructor. The trail is terminated at the last
// position and velocity while its holder still exists; without a shared object there is no such
// position, and the holder is just released.
void ClientProjectile::EndEffects() {
    const GameObject* shared = GetGameObject();
    if (mProjectileEffect != nullptr && shared != nullptr) {
        mProjectileEffect->TerminateSpooled(shared->GetPosition(), shared->GetVelocity());
    }
    mProjectileEffect.reset();
    SetState(kEffectsEnded, true);
    if (mTailEffect != nullptr) {
        // A positive fade time lets the tail die away gradually, while zero, a negative value or a
        // missing record cuts it at once.
        if (mRecord != nullptr && mRecord->tailEffectFadeOutTime > 0.0f) {
            mTailEffect->FadeOut(mRecord->tailEffectFadeOutTime);
        } else {
            mTailEffect->Terminate();
        }
        mTailEffect.reset();
    }
}

void ClientProjectile::StopFlightSound() {
    if (mFlightSound != nullptr) {
        mFlightSound->Stop();
        mFlightSound.reset();
    }
}

void ClientProjectile::QueueEffect(StringRef name, const Vector3d& position,
                                   const std::array<int32_t, 3>& angles) const {
    DeferredCommandQueue* queue = Queue();
    // Unset names are dropped here, so callers can pass optional effect names from the record
    // without checking them first.
    if (queue != nullptr && contentname::IsSet(name)) {
        (void)queue->QueueEffectCreate(name, nullptr, &position, angles.data(),
                                       FILE_LOCAL::kQueuedEffectFlags);
    }
}

// --- notices ------------------------------------------------------------------------

void ClientProjectile::Notify(GameObjectMessage* message) {
    ClientGameObject::Notify(message);
    GameObject* shared = GetGameObject();
    if (message == nullptr || shared == nullptr) {
        return;
    }
    GameObject* subject = message->mSubject;
    // Messages from other objects are dealt with here and must not reach the switch below: a
    // second stage sends the same detonation code, and it would otherwise detonate its parent.
    if (subject != shared) {
        const bool gone =
            message->mCode == GameObject_Destroyed || message->mCode == GameObject_Deleting;
        // The pointer is cleared on the destroyed or deleting notice, before it can dangle.
        if (subject != nullptr && subject == mFlakTarget && gone) {
            SetFlakTarget(nullptr);
        }
        if (subject != nullptr && subject == mLockSource) {
            if (gone) {
                SetLockSource(nullptr);
            } else {
                OnLockChanged(*message);
            }
        }
        const bool stage = subject != nullptr &&
                           std::find(mWatchedStages.begin(), mWatchedStages.end(), subject) !=
                               mWatchedStages.end();
        if (stage && message->mCode == Projectile_Detonated) {
            OnStageDetonated(*static_cast<ProjectileDetonatedMessage*>(message));
        } else if (stage && message->mCode == GameObject_Deleting) {
            WatchStage(subject, false);
        }
        return;
    }
    // From here on the subject is this projectile, and the message code decides which message type
    // the casts below may assume.
    switch (message->mCode) {
        case GameObject_ActiveChanged:
            OnActivated();
            break;
        case Projectile_Fired:
            OnFired();
            break;
        case Projectile_Impacted: {
            const auto& impact = *static_cast<ProjectileImpactedMessage*>(message);
            // A bounce shows the normal hit effect and, in addition, the record's bounce effect.
            // The held effects keep running, since the shot flies on.
            PlayImpactEffects(impact.mHitObject, false);
            if (mRecord != nullptr) {
                QueueEffect(mRecord->bounceEffect, shared->GetPosition(), shared->GetOrientation());
            }
            break;
        }
        case Projectile_Detonated:
            OnDetonated(*static_cast<ProjectileDetonatedMessage*>(message));
            break;
        case Projectile_Expired:
            StopFlightSound();
            break;
        case Projectile_Splashed:
            if (mRecord != nullptr) {
                QueueEffect(mRecord->splashEffect, shared->GetPosition(), shared->GetOrientation());
                if (contentname::IsSet(mRecord->waterEffect)) {
                    auto holder = std::make_unique<EffectHolder>(Engine());
                    if (holder->Start(mRecord->waterEffect, shared->GetPosition(),
                                      shared->GetOrientation(), FILE_LOCAL::kHeldEffectFlags)) {
                        holder->SetSpooledPosition(shared->GetPosition(), shared->GetVelocity());
                        // The water effect takes the trail's place, so later moves and the final
                        // EndEffects act on it. If it does not start, the old trail stays.
                        mProjectileEffect = std::move(holder);
                    }
                }
            }
            break;
        case Projectile_Dud:
            PlayDudEffect(static_cast<ProjectileDudMessage*>(message)->mNormal);
            break;
        case Projectile_SlaveSpawned: {
            Projectile* slave = static_cast<ProjectileSlaveSpawnedMessage*>(message)->mSlave;
            auto* client = slave != nullptr ? As<ClientProjectile>(Of(slave)) : nullptr;
            // The mark is passed on only from a shot of the local player, so a slave spawned by
            // someone else's projectile stays unmarked here.
            if (IsSlave() && client != nullptr) {
                client->MarkSlave();
            }
            break;
        }
        default:
            break;
    }
}

void ClientProjectile::OnActivated() {
    Projectile* projectile = GetProjectile();
    SessionFace* game = Session();
    // The notice comes for a change of the active state, so the flag is read to act on activation
    // and not on deactivation.
    if (projectile == nullptr || !projectile->TestFlag(GameObject::kFlagActive) ||
        !projectile->IsLongRangeProjectile()) {
        return;
    }
    // A long-range shot may land where the server does not look: this client
    // checks its path and the session hears where it went off.
    projectile->AssignProjectileFlag(Projectile::kFlagChecksPath, true);
    if (game != nullptr) {
        game->Shots().WatchProjectile(projectile);
    }
}

void ClientProjectile::OnFired() {
    RegisterRangeSearch();
    DecideFlyBy();
    // A shot the player already steers starts with no steering of its own.
    Projectile* projectile = GetProjectile();
    // Steering is set up only for the local player's guided shot that already has the guided
    // state; other shots keep a null mSteering, and steering input for them is ignored.
    if (projectile != nullptr && projectile->IsPlayerGuided() && IsSlave() &&
        projectile->GetStates().Has(GameObjectState::kGuided)) {
        TakeSteering();
    }
}

void ClientProjectile::RegisterRangeSearch() {
    Projectile* projectile = GetProjectile();
    engine3d::Engine3d* engine = Engine();
    // The search is attached to the sphere pack, so without one there is nothing to register on
    // and the method leaves quietly. The lasher searches within its lash radius, the flak within
    // its proximity trigger distance.
    if (projectile == nullptr || engine == nullptr || GetSpherePack().IsNull()) {
        return;
    }
    const char* where = "NotifyObjectChanged( Projectile_Fired )";
    if (projectile->IsLasherProjectile() &&
        !engine->SetSpherePackRangeSearch(GetSpherePack(), FILE_LOCAL::kLasherSearchKind,
                                          projectile->GetLashRadius(),
                                          FILE_LOCAL::kRangeSearchMode)) {
        klog::Error(FILE_LOCAL::kClass, where,
                    "Lasher projectile[%d] failed to initialize the range search",
                    static_cast<int>(mGuid));
    }
    if (projectile->IsFlakProjectile() &&
        !engine->SetSpherePackRangeSearch(GetSpherePack(), FILE_LOCAL::kFlakSearchKind,
                                          projectile->GetMinimumProximityTriggerDistance(),
                                          FILE_LOCAL::kRangeSearchMode)) {
        klog::Error(FILE_LOCAL::kClass, where,
                    "Flak projectile[%d] failed to initialize the range search",
                    static_cast<int>(mGuid));
    }
}

// Handles both a real detonation and a hit the shot flies through; the latter reports and shows
// the hit but leaves sound and trail running. The effects are ended last because PlayImpactEffects
// first moves them to the point of impact.
void ClientProjectile::OnDetonated(const ProjectileDetonatedMessage& message) {
    GameObject& shared = *GetGameObject();
    Projectile* projectile = GetProjectile();
    if (message.IsDetonation()) {
        StopFlightSound();
    }
    ReportHit(message.mHitObject, message.mHitValue);
    bool alternate = false;
    if (projectile != nullptr && projectile->IsRadiatorGrenade() &&
        projectile->IsDamageProxyFloorOnly()) {
        const float ground = GetTerrainHeightBelow(shared.GetPosition());
        // With the ground at 10, the grenade at height 14 and a maximum floor distance of 3, the
        // gap of 4 exceeds 3 and the alternate effect is chosen; at height 13 the gap equals the
        // limit and the normal effect stays.
        alternate = shared.GetPosition().z - ground > projectile->GetDamageProxyFloorMaxDist();
    }
    // A secondary detonation shows the normal hit effect, whatever the height test said.
    if (message.IsSecondary()) {
        alternate = false;
    }
    // This is the straight line from the launch point, not the path travelled. From (0, 0, 0) to
    // (3, 4, 0) it is 5, so a minimum of 5 still suppresses the impact effects, because the
    // distance must exceed it.
    const float flown = (shared.GetPosition() - mLaunchPosition).Length();
    if (projectile == nullptr || flown > projectile->GetMinimumDetonationDistance()) {
        PlayImpactEffects(message.mHitObject, alternate);
    }
    if (projectile != nullptr && projectile->IsAdditionalEffect() && projectile->IsMultiStage()) {
        SpawnSecondStage();
    }
    if (message.IsDetonation()) {
        EndEffects();
    }
}

void ClientProjectile::PlayImpactEffects(GameObject* hit, bool alternate) {
    if (mRecord == nullptr) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    const Vector3d& position = shared.GetPosition();
    if (mProjectileEffect != nullptr) {
        mProjectileEffect->SetPosition(position);
    }
    if (mTailEffect != nullptr) {
        mTailEffect->SetPosition(position);
    }
    StringRef name = StringRef::EmptyName();
    const Projectile* projectile = GetProjectile();
    // The boosted melee effect comes first, then the underwater one, then the alternate and
    // finally the normal hit effect. A choice that turns out unset falls through, so a record
    // without an underwater effect still shows a hit in water.
    if (TestState(kMeleeStrike) &&
        !mRecord->TestProjectileFlag(ClientProjectileProperties::kSuppressMeleeBoostEffect)) {
        name = InternName(kBoostedKnifeHitEffect);
    } else if (projectile != nullptr && projectile->TestProjectileFlag(Projectile::kFlagHitWater)) {
        name = mRecord->underwaterHitEffect;
    }
    if (!contentname::IsSet(name)) {
        name = alternate && contentname::IsSet(mRecord->alternateHitEffect)
                   ? mRecord->alternateHitEffect
                   : mRecord->hitEffect;
    }
    QueueEffect(name, position, shared.GetOrientation());
    if (hit == nullptr) {
        return;
    }
    // Queued on top of the general hit effect, not in its place; a hit on something other than an
    // avatar or vehicle yields a null name, which QueueEffect drops.
    QueueEffect(KindHitEffect(*hit), position, shared.GetOrientation());
}

// Reads mRecord without a test, so it may only be called once the record is known to exist, as
// PlayImpactEffects makes sure.
StringRef ClientProjectile::KindHitEffect(const GameObject& hit) const {
    if (hit.IsKindOf(ObjectClassId::Avatar)) {
        // A soldier in a heavy exosuit rings like armour, not flesh.
        const auto& avatar = static_cast<const Avatar&>(hit);
        return avatar.GetArmorType() == kHeavyArmorType ? mRecord->heavyHitEffect
                                                        : mRecord->avatarHitEffect;
    }
    if (hit.IsKindOf(ObjectClassId::Vehicle)) {
        return mRecord->vehicleHitEffect;
    }
    return StringRef::NullName();
}

void ClientProjectile::PlayDudEffect(const Vector3d& normal) {
    if (mRecord == nullptr) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    const Vector3d v = shared.GetVelocity();
    // The factor 1.5 turns back half of the speed into the surface. With velocity (10, 0, -10) and
    // normal (0, 0, 1) the dot product is -10, so r is (10, 0, 5).
    const Vector3d r = v - normal * (1.5f * v.Dot(normal));
    Vector3d along = v + r;
    const float length = along.Length();
    // A zero sum cannot be normalised, so the offset is then zero and the effect sits exactly at
    // the projectile. Otherwise it is shifted by 0.02 along the sum of the old and the deflected
    // velocity.
    along = length > 0.0f ? along * (1.0f / length) : Vector3d();
    QueueEffect(mRecord->dudEffect, shared.GetPosition() + along * 0.02f, DirectionToAngles(r));
}

void ClientProjectile::SpawnSecondStage() {
    Projectile* projectile = GetProjectile();
    SessionFace* game = Session();
    // When the server spawns the stages this client must not add its own; the return also skips
    // the removal at the end.
    if (projectile == nullptr || projectile->IsMultiStageSpawnServerSide() || game == nullptr) {
        return;
    }
    const uint32_t count = projectile->GetNumSecondStageProjectiles();
    for (uint32_t i = 0; i < count; ++i) {
        GameObject* next = game->Fire().SpawnSecondStageProjectile(projectile);
        if (next == nullptr) {
            klog::Error(FILE_LOCAL::kClass, "HandleMultiStageProjectile",
                        "Projectile[%d] failed to spawn its %d second stage projectile",
                        static_cast<int>(mGuid), static_cast<int>(i));
            // One failed stage does not stop the others: if the second of three fails for the
            // player's shot, two are watched and the pending count grows by two.
            continue;
        }
        if (IsSlave()) {
            // The player's own stages are counted and watched until each
            // detonates.
            projectile->SetPendingStages(projectile->GetPendingStages() + 1);
            WatchStage(next, true);
        }
        // OnStageDetonated compares this guid with its own, so a stage without it would stay
        // watched after detonating.
        static_cast<Projectile*>(next)->SetParentStageGuid(mGuid);
    }
    // Another player's projectile is removed once its stages are out, unless it is already
    // finished. The local player's stays, as it still watches its stages.
    if (!IsSlave() && !projectile->TestProjectileFlag(Projectile::kFlagFinished)) {
        projectile->Remove();
    }
}

// Adding a stage twice or dropping one that is not listed does nothing, so list entries and
// observer registrations stay paired. Both codes registered here have to be removed again below.
void ClientProjectile::WatchStage(GameObject* stage, bool on) {
    if (stage == nullptr) {
        return;
    }
    const auto it = std::find(mWatchedStages.begin(), mWatchedStages.end(), stage);
    if (on && it == mWatchedStages.end()) {
        mWatchedStages.push_back(stage);
        (void)stage->AddObserver(this, Projectile_Detonated);
        (void)stage->AddObserver(this, GameObject_Deleting);
    } else if (!on && it != mWatchedStages.end()) {
        mWatchedStages.erase(it);
        stage->RemoveObserver(this, Projectile_Detonated);
        stage->RemoveObserver(this, GameObject_Deleting);
    }
}

void ClientProjectile::OnStageDetonated(const ProjectileDetonatedMessage& message) {
    auto* stage = As<Projectile>(message.mSubject);
    // Only this projectile's own stages; a hit the stage flies through is
    // no end.
    if (stage != nullptr && stage->GetParentStageGuid() == mGuid && message.IsDetonation()) {
        WatchStage(stage, false);
    }
}

// --- the weapon's lock ---------------------------------------------------------------

void ClientProjectile::FollowWeaponLock(Weapon& weapon) {
    // This only registers the watch; the homing target is set or cleared in OnLockChanged when the
    // weapon's targeting state changes.
    SetLockSource(&weapon);
}

void ClientProjectile::SetLockSource(GameObject* source) {
    // The old source is released before the new one is stored, so passing the same source again
    // still leaves one registration for each code. Both loops must list the same codes, or a
    // registration would remain on the old source.
    if (mLockSource != nullptr) {
        for (uint32_t code : {GameObject_StateChanged, GameObject_SubStateChanged,
                              GameObject_Destroyed, GameObject_Deleting}) {
            mLockSource->RemoveObserver(this, code);
        }
    }
    mLockSource = source;
    if (source != nullptr) {
        for (uint32_t code : {GameObject_StateChanged, GameObject_SubStateChanged,
                              GameObject_Destroyed, GameObject_Deleting}) {
            (void)source->AddObserver(this, code);
        }
    }
}

void ClientProjectile::OnLockChanged(const GameObjectMessage& message) {
    Projectile* projectile = GetProjectile();
    if (projectile == nullptr || mLockSource == nullptr) {
        return;
    }
    if (message.mCode == GameObject_StateChanged) {
        const auto& change = static_cast<const GameObjectStateChangedMessage&>(message);
        // The weapon lost its lock: the shot flies on unguided.
        if (change.mKind == GameObjectState::kTargeting && change.mAdded == 0) {
            projectile->ClearGuidanceTarget();
        }
        return;
    }
    if (message.mCode != GameObject_SubStateChanged) {
        return;
    }
    const auto& change = static_cast<const GameObjectSubStateChangedMessage&>(message);
    // Other kinds of state, and targeting phases before the lock is held, do not touch the
    // projectile's guidance.
    if (change.mKind != GameObjectState::kTargeting ||
        change.mValue != GameObjectStateTargeting::kHoldingOn) {
        return;
    }
    // The weapon holds its lock: the shot homes on what it holds.
    const GameObjectState* targeting =
        mLockSource->GetStates().FindState(GameObjectState::kTargeting);
    GameObject* target = targeting != nullptr ? targeting->GetTarget() : nullptr;
    const GameObjectState* homing =
        projectile->GetStates().FindState(GameObjectState::kGuidanceTarget);
    // The projectile must not home on itself, and a repeated notice for the target it already
    // follows must not add a second homing state.
    if (target == nullptr || target == projectile ||
        (homing != nullptr && homing->GetTarget() == target)) {
        return;
    }
    GameObjectState* state = projectile->GetStates().AddState(
        std::make_unique<GameObjectState>(GameObjectState::kGuidanceTarget, "GOS_Homing"));
    if (state != nullptr) {
        state->SetTarget(target);
        state->AddTarget(target);
    }
}

// --- the session's rows ----------------------------------------------------------------

void ClientProjectile::MarkSlave() {
    // One bit: the shared projectile's fired-by-the-local-player flag.
    if (Projectile* projectile = GetProjectile()) {
        projectile->AssignProjectileFlag(Projectile::kFlagLocalPlayer, true);
        // The lasher, the flak and guided shots do not get the bit here, though WantsFlyBy still
        // answers false for any shot of the local player.
        if (!projectile->IsLasherProjectile() && !projectile->IsFlakProjectile() &&
            !projectile->IsPlayerGuided()) {
            SetState(kNoFlyBy, true);
        }
    }
}

bool ClientProjectile::IsSlave() const {
    const Projectile* projectile = GetProjectile();
    return projectile != nullptr && projectile->TestProjectileFlag(Projectile::kFlagLocalPlayer);
}

bool ClientProjectile::WantsFlyBy() const {
    if (IsSlave() || mGuid == 0) {
        return false;
    }
    return mRecord == nullptr ||
           !mRecord->TestProjectileFlag(ClientProjectileProperties::kNetworkBehaviorOnDetonateOnly);
}

void ClientProjectile::AddSteering(float dx, float dy) {
    // Input adds up in the first two entries, so deltas of 0.25 and 0.5 give 0.75. Without
    // steering the input is lost, not kept for later.
    if (mSteering != nullptr) {
        (*mSteering)[0] += dx;
        (*mSteering)[1] += dy;
    }
}

void ClientProjectile::TakeSteering() {
    // The four values start at zero, and taking control again throws away whatever had been
    // gathered.
    mSteering = std::make_unique<std::array<float, 4>>();
}

void ClientProjectile::SetSteeringRates(float a, float b) {
    // Unlike the deltas, the rates replace the previous ones; they too are ignored until
    // TakeSteering has run.
    if (mSteering != nullptr) {
        (*mSteering)[2] = a;
        (*mSteering)[3] = b;
    }
}

uint16_t ClientProjectile::GetHomingTargetGuid() const {
    const GameObject* target = GetGameObject()->GetTarget();
    // Zero stands for no target.
    return target != nullptr ? target->GetGuid() : 0;
}

Vector3d ClientProjectile::GetHomingTargetPoint() const {
    const Projectile* projectile = GetProjectile();
    // Falls back to a zero vector if the object is not a projectile, which a caller cannot tell
    // from a guide point at the origin.
    return projectile != nullptr ? projectile->GetGuidePoint() : Vector3d();
}

void ClientProjectile::ShowSplashHitFeedback(GameObject& target) {
    // The splash report itself is the splash manager's.
    RecordHitFeedback(target, Shooter());
}
