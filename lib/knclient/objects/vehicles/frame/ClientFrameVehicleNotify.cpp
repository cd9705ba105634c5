// What the battle frame does when its shared frame changes: components
// damaged or repaired (the flight pack, the leg drives, the shield), the
// shield and autorun switched, take-off and landing, the wreck's small
// explosions, and the server's damage warnings; and the frame's own timed
// events that end its posture animations and pulse the shield.
#include <cmath>
#include <limits>
#include <sstream>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientForceFieldManager.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleMessages.h"

namespace {
namespace FILE_LOCAL {

// StopAutorun is reached from GameObject_StateChanged only when a state of kind kHackStateKind was
// added and the frame reports this hack; losing the state changes nothing here.
constexpr int32_t kScrambledHack = 6;
constexpr int32_t kHackStateKind = 9;
// A bit of mStateBits, not of mFrameBits; FrameVehicle_ReadyChanged sets it.
constexpr uint32_t kFlagChanged = 16;
// Shared by the fade-ins and fade-outs of "active" and "shield_offline", so both directions take
// equally long.
constexpr float kFadeSeconds = 0.4f;
// Sound flags of the shield's switch sounds, driven here and elsewhere.
constexpr uint32_t kShieldLocalFlags = 44;
constexpr uint32_t kShieldRemoteFlags = 66;
// The row asked of GetComponentDamageSound for both spoken warnings; it does not follow which
// component broke.
constexpr int32_t kMajorDamage = 6;
constexpr uint32_t kTrunkSoundFlags = 2;
// Mount point state bits: the mount animation runs (1, 2).
constexpr uint32_t kSeatMounting = 0x6u;

// HandleAction tests the range from kShieldOn to kDestructionImminent, so these codes must stay
// contiguous. A code added between them and not given its own case lands in the warning branch.
enum Action : uint32_t {
    kShieldOn = 44,
    kShieldOff = 45,
    kTrunkItemDestroyed = 46,
    kDefective = 47,
    kDestructionImminent = 48,
};

// A null reference and an empty one both count as "no name", so a property left blank switches its
// mesh, sound or effect off.
bool Names(StringRef name) {
    return !name.IsNull() && !name.IsEmpty();
}

// Turns a delay into whole milliseconds for the scheduler: 0.5 gives 500, and 0.0004 rounds down
// to 0. The negated test sends NaN to 0 along with zero and negative values.
uint32_t Milliseconds(float seconds) {
    if (!(seconds > 0.0f)) {
        return 0;
    }
    // The sum is done in double because float cannot hold 4294967295 exactly. Anything at or over
    // that limit is pinned to it, since converting an out-of-range double to an integer is
    // undefined.
    const double ms = std::round(static_cast<double>(seconds) * 1000.0);
    return ms >= 4294967295.0 ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(ms);
}

// A package let go goes back to the engine even when the frame's queue is
// full.
void ReleasePackage(DeferredCommandQueue* queue, engine3d::Engine3d* engine,
                    engine3d::E3DHandle package) {
    ReleaseRequest request;
    request.kind = ReleaseRequest::kEffectPackage;
    request.package = package;
    (void)DeferredCommandQueue::QueueOrRelease(queue, engine, request);
}

}  // namespace FILE_LOCAL
}  // namespace

// --- notifications ------------------------------------------------------------------------

void ClientFrameVehicle::Notify(GameObjectMessage* message) {
    // The base handles the message before the frame does, so the cases below work on what it has
    // already updated, as the rebinding of animations after GameObject_ActiveChanged needs.
    ClientVehicle::Notify(message);
    if (message == nullptr) {
        return;
    }
    FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr) {
        return;
    }
    // Most cases act only on messages about this frame. Game_PlayerAvatarChanged cannot use the
    // test, because its subject is the avatar.
    const bool own = message->mSubject == frame;
    switch (message->mCode) {
        case GameObject_ActiveChanged:
            // The base made the animation systems again: bind the states.
            (void)SetUpAnimations();
            break;
        case GameObject_Destroyed:
        case GameObject_Deleting:
            // Only the frame's own end; objects it watches leave its jets and
            // engine be.
            if (own) {
                GetEffectsAndSounds().ReleaseSounds();
                mJets.DropJetEffects();
                (void)ClientGameObject::CancelTimedEvent(mShieldPulseEvent);
                // Deletion only stops sounds, jets and the shield pulse. Destruction also starts
                // the wreck phase, which needs the object to live on for a while.
                if (message->mCode == GameObject_Destroyed) {
                    UpdateDestroyedState();
                }
            }
            break;
        case GameObject_ParentChanged:
            if (own) {
                // A message of another type yields a null cast and is treated as having no new
                // parent.
                const auto* change = dynamic_cast<GameObjectParentChangedMessage*>(message);
                OnFrameParentChanged(change != nullptr ? change->mNewParent : nullptr);
            }
            break;
        case GameObject_StateChanged: {
            const auto* change = dynamic_cast<GameObjectStateChangedMessage*>(message);
            if (own && change != nullptr && change->mKind == FILE_LOCAL::kHackStateKind &&
                change->mAdded != 0 && frame->IsHackedWith(FILE_LOCAL::kScrambledHack)) {
                StopAutorun();
            }
            break;
        }
        case GameObject_DestroyedSubStateChanged:
            // The message also comes when the sub-state is cleared, which needs nothing here. With
            // the flag set, UpdateDestroyedState takes its second branch and clears the wreck.
            if (own && frame->TestFlag(GameObject::kFlagDestroyedSubState)) {
                UpdateDestroyedState();
            }
            break;
        case Vehicle_FlightStatusChanged:
            if (!own) {
                break;
            }
            // Taking off drops the shield, since flag 7 is the shield switch that kShieldOn and
            // kShieldOff set. On the ground the case decides instead whether the landing shakes
            // the camera.
            if (IsAirborne()) {
                frame->SetFlag7(false);
            } else {
                // Whoever controls the frame gets the shake at any distance; the range test is
                // only for the others.
                bool near = IsControlledLocally();
                SessionFace* game = Session();
                const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
                if (!near && player != nullptr && mFrameProperties != nullptr) {
                    const float dx = player->GetPosition().x - frame->GetPosition().x;
                    const float dy = player->GetPosition().y - frame->GetPosition().y;
                    const float range = mFrameProperties->cameraShakeDist;
                    // Only the horizontal distance counts, compared as squares to spare the root.
                    // With a range of 30, offsets of 18 and 24 give 324 + 576 = 900, which is just
                    // near enough.
                    near = dx * dx + dy * dy <= range * range;
                }
                mFrameBits.Set(kShakeOnLanding, near);
            }
            break;
        case FrameVehicle_ComponentDamageChanged: {
            const auto* change = dynamic_cast<FrameComponentDamageStatusChangedMessage*>(message);
            if (own && change != nullptr) {
                OnComponentChanged(change->mComponent);
            }
            break;
        }
        case FrameVehicle_AutorunStateChanged:
            if (own) {
                const int32_t state = frame->GetAutorunState();
                // The timer is loaded while autorun runs or is stopping, and zeroed in the other
                // states or without properties, so a change of state never leaves an old remainder
                // behind.
                mDrive.mAutorunTimer = (state == kAutorunOn || state == kAutorunStopping) &&
                                               mFrameProperties != nullptr
                                           ? mFrameProperties->fastTransitModeDisableTime
                                           : 0.0f;
            }
            break;
        case FrameVehicle_ReadyChanged:
            if (own) {
                mStateBits.Set(FILE_LOCAL::kFlagChanged);
            }
            break;
        case FrameVehicle_Flag7Changed:
            if (own) {
                OnShieldToggled();
            }
            break;
        case Game_PlayerAvatarChanged: {
            // Asked for once, when a soldier came aboard before the player
            // was known.
            GameObject* avatar = message->mSubject;
            // Only a player riding this frame outside the driver's seat becomes a gunner. The
            // parent test matters because the message tells of the new avatar wherever it is.
            if (avatar != nullptr && avatar->IsKindOf(ObjectClassId::Avatar) &&
                avatar->GetParent() == frame && !frame->IsChildInDriverSeat(avatar)) {
                BecomeGunnerView();
            }
            // The observer is removed whether or not the avatar was aboard, which keeps this a
            // single-use request.
            if (GameObjectManager* objects = frame->GetManager()) {
                objects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
            }
            break;
        }
        case Game_DeviceLost:
            // The gunner's weapons drawn off their arms go back on them.
            if (SessionFace* game = Session();
                game != nullptr && game->GetPlayerAvatar() != nullptr && !IsControlledLocally()) {
                mView.RefreshOccupantView(game->GetPlayerAvatar());
            }
            break;
        default:
            break;
    }
}

// A running autorun goes through kAutorunStopping, while one only requested is dropped straight to
// kAutorunOff. In other states nothing happens, so a second call during the stop is harmless.
void ClientFrameVehicle::StopAutorun() {
    FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr) {
        return;
    }
    if (frame->GetAutorunState() == kAutorunOn) {
        frame->SetAutorunState(kAutorunStopping);
    } else if (frame->GetAutorunState() == kAutorunRequested) {
        frame->SetAutorunState(kAutorunOff);
    }
}

// The locally controlled frame counts as shown even when its drawn flag is off, so the one
// controlling it does not miss its effects.
bool ClientFrameVehicle::IsShownHere() const {
    if (IsControlledLocally()) {
        return true;
    }
    return TestFlag(ClientObjectFlags::kDrawn);
}

// Queues one command for an effect package. A null package or a missing queue ends the call
// quietly, and OnShieldPulse relies on that by passing its package unchecked. The seconds are the
// fade time; trigger commands pass 0.
void ClientFrameVehicle::QueuePackageCommand(E3DHandle package, uint32_t kind, const char* key,
                                             float seconds) {
    DeferredCommandQueue* queue = Queue();
    if (queue == nullptr || package.IsNull()) {
        return;
    }
    EffectPackageCommand command;
    command.kind = kind;
    command.package = package;
    command.key = InternName(key);
    command.time = seconds;
    // A full queue drops the command.
    (void)queue->QueueEffectPackageCommand(command);
}

// Runs for damage and repair alike, so each case reads the component's present state from the
// frame instead of assuming it broke. The frame is dereferenced unchecked: callers must have made
// sure it exists, as Notify does.
void ClientFrameVehicle::OnComponentChanged(int32_t component) {
    using FILE_LOCAL::kFadeSeconds;
    FrameVehicle& frame = *GetFrameVehicle();
    const E3DHandle package = GetEffectPackage(0);
    switch (component) {
        case kComponentFlightPack:
            // Damaged or repaired, the pack bursts and is rebuilt.
            if (!package.IsNull() && IsShownHere()) {
                // The burst goes to the body's package, not to the pack, whose mesh is replaced
                // just below.
                QueuePackageCommand(package, EffectPackageCommand::kTriggerKey,
                                    "flightpack_explode", 0.0f);
            }
            RebuildFlightPackMesh();
            // Must follow the rebuild: the new pack mesh has not been given its paint, and
            // RefreshTextureSet is what sets the swap package on it.
            RefreshTextureSet();
            [[fallthrough]];
        case kComponentFlightPackB:
            // Either part being broken blocks recharging, so repairing one while the other is
            // still damaged keeps the bit set. Both cases end here for that reason.
            mFrameBits.Set(kNoRecharge, frame.IsComponentDamaged(kComponentFlightPackB) ||
                                            frame.IsComponentDamaged(kComponentFlightPack));
            if (mFrameBits.Test(kNoRecharge)) {
                // The charge already stored is lost too; otherwise the frame could still use it
                // after the damage.
                mDrive.mFlightCapacitor = 0.0f;
            }
            break;
        case kComponentLegServos:
            if (frame.IsComponentDamaged(kComponentLegServos)) {
                StopAutorun();
            }
            break;
        case kComponentBackDrive:
        case kComponentForwardDrive:
        case kComponentTurnDrive:
        case kComponentStrafeDrive:
            // All four factors are read again whichever drive changed, so they cannot drift apart
            // when several change in turn.
            mDrive.mForwardSpeedFactor = frame.GetModifier(kComponentForwardDrive);
            mDrive.mBackwardSpeedFactor = frame.GetModifier(kComponentBackDrive);
            mDrive.mStrafeSpeedFactor = frame.GetModifier(kComponentStrafeDrive);
            mDrive.mTurnSpeedFactor = frame.GetModifier(kComponentTurnDrive);
            // The next tick picks the walk again at the new rates.
            if (std::fabs(mCruiseSpeed) > 0.01f) {
                // Only a frame that is moving needs its gait restarted. At a cruise speed of 0.005
                // the present state stays and a standing pose is not interrupted.
                mDrive.SetFrameState(kStateNone);
            }
            break;
        case kComponentShieldGenerator:
            // The rebuild comes before the fades because it replaces mShieldEffectPackage along
            // with the mesh; a fade queued earlier would go to the package being released.
            RebuildShieldGeneratorMesh();
            [[fallthrough]];
        case kComponentShieldEmitter: {
            const bool g = frame.IsComponentDamaged(kComponentShieldGenerator);
            const bool e = frame.IsComponentDamaged(kComponentShieldEmitter);
            if (!mShieldGeneratorMesh.IsNull()) {
                // The active effect fades in when generator and emitter are whole and the shield
                // is switched on. The kShieldActiveShown bit makes the fades edge-triggered, so
                // repeated damage messages do not start them again.
                if (!g && !e && frame.TestFrameFlag(FrameVehicle::kFrameFlag7) &&
                    !mFrameBits.Test(kShieldActiveShown)) {
                    mFrameBits.Set(kShieldActiveShown);
                    QueuePackageCommand(mShieldEffectPackage, EffectPackageCommand::kFadeInKey,
                                        "active", kFadeSeconds);
                } else if ((g || e) && mFrameBits.Test(kShieldActiveShown)) {
                    mFrameBits.Clear(kShieldActiveShown);
                    QueuePackageCommand(mShieldEffectPackage, EffectPackageCommand::kFadeOutKey,
                                        "active", kFadeSeconds);
                }
            }
            if (!package.IsNull()) {
                // "shield_offline" stands for a broken emitter on a working generator. If the
                // emitter breaks it fades in; if the generator then breaks too it fades out; if
                // only the generator is repaired it fades in again.
                if (e && !g && !mFrameBits.Test(kShieldOfflineShown)) {
                    mFrameBits.Set(kShieldOfflineShown);
                    QueuePackageCommand(package, EffectPackageCommand::kFadeInKey, "shield_offline",
                                        kFadeSeconds);
                } else if ((g || !e) && mFrameBits.Test(kShieldOfflineShown)) {
                    mFrameBits.Clear(kShieldOfflineShown);
                    QueuePackageCommand(package, EffectPackageCommand::kFadeOutKey,
                                        "shield_offline", kFadeSeconds);
                }
            }
            break;
        }
        default:
            break;
    }
}

// --- actions --------------------------------------------------------------------------------

bool ClientFrameVehicle::HandleAction(uint32_t code) {
    using namespace FILE_LOCAL;
    // Codes outside the frame's own range go to the base. Those inside it are always reported as
    // handled, even when there is no shared frame to act on.
    if (code < kShieldOn || code > kDestructionImminent) {
        return ClientVehicle::HandleAction(code);
    }
    FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr) {
        return true;
    }
    switch (code) {
        case kShieldOn:
        case kShieldOff:
            // Only the shared flag is set here. The effects and sounds follow in OnShieldToggled,
            // which Notify calls on FrameVehicle_Flag7Changed.
            frame->SetFlag7(code == kShieldOn);
            break;
        case kTrunkItemDestroyed: {
            const E3DHandle package = GetEffectPackage(0);
            ClientForceFieldManager* fields = ClientForceFieldManager::Instance();
            // Unlike IsShownHere this makes no exception for the local driver: the frame must be
            // drawn and not hidden by a force field. Without a force field manager nothing counts
            // as hidden. The sound below is queued in either case.
            if (!package.IsNull() && TestFlag(ClientObjectFlags::kDrawn) &&
                (fields == nullptr || !fields->IsHiddenByForceField(*this))) {
                QueuePackageCommand(package, EffectPackageCommand::kTriggerKey,
                                    "trunk_item_destroyed", 0.0f);
            }
            if (mFrameProperties != nullptr &&
                Names(mFrameProperties->soundTrunkItemDestroyed.name)) {
                const SoundEntry& sound = mFrameProperties->soundTrunkItemDestroyed;
                if (DeferredCommandQueue* queue = Queue()) {
                    (void)queue->QueueSound(SoundRequest(sound.name, 1, frame->GetPosition(),
                                                         sound.second, sound.first,
                                                         kTrunkSoundFlags));
                }
            }
            break;
        }
        // Given the range test above, only kDefective and kDestructionImminent arrive here.
        default: {
            // Only the player aboard hears the warnings.
            SessionFace* game = Session();
            const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
            // Being aboard means having the frame as direct parent, so driver and gunners both get
            // the warning.
            if (player == nullptr || player->GetParent() != frame) {
                break;
            }
            PrintChatKey(code == kDefective ? "@FrameVehicleDefective"
                                            : "@FrameVehicleDestructionImminent");
            // The chat line is printed first and does not depend on the sound: with no properties,
            // name or sound system, the text still appears.
            const StringRef sound = mFrameProperties != nullptr
                                        ? mFrameProperties->GetComponentDamageSound(kMajorDamage)
                                        : StringRef::NullName();
            ClientGameObjectManager* objects = GetClientManager();
            SoundSystem* system = objects != nullptr ? objects->GetServices().sound : nullptr;
            if (Names(sound) && system != nullptr) {
                (void)system->PlaySound(sound, 1);
            }
            break;
        }
    }
    return true;
}

// --- timed events ---------------------------------------------------------------------------

TimedEvent** ClientFrameVehicle::EventHolder(int32_t type) {
    switch (type) {
        case kEventFootfallMute:
            return &mFootfallMute;
        case kEventCrouchOver:
            return &mDismountEvent;
        case kEventAutorunEngage:
            return &mAutorunEngageEvent;
        case kEventWreckExplosion:
            return &mSmallExplosionEvent;
        case kEventShieldPulse:
            return &mShieldPulseEvent;
        case kEventFlightMessage:
            return &mFlightMessageEvent;
        default:
            return nullptr;
    }
}

// The casts are there only because EventHolder is not const; nothing is written through the
// pointer.
bool ClientFrameVehicle::IsTimedEventRunning(int32_t type) const {
    return const_cast<ClientFrameVehicle*>(this)->EventHolder(type) != nullptr &&
           *const_cast<ClientFrameVehicle*>(this)->EventHolder(type) != nullptr;
}

// For the frame's own types a pending event of the same type is cancelled first, so a tracked type
// has at most one running through this path. The range test needs the types from kEventMountOver
// to kEventFlightMessage to be numbered without foreign ones between.
TimedEvent* ClientFrameVehicle::StartTimedEvent(int32_t type, float seconds, int32_t data) {
    if (type < kEventMountOver || type > kEventFlightMessage) {
        return ScheduleTimedEvent(type, FILE_LOCAL::Milliseconds(seconds), 0, 0, data);
    }
    // For kEventCrouchOver this also clears kCrouched, so a caller that wants the bit set has to
    // set it after starting the event.
    CancelFrameEvent(type);
    TimedEvent* event = ScheduleTimedEvent(type, FILE_LOCAL::Milliseconds(seconds), 0, 0, data);
    if (TimedEvent** holder = EventHolder(type)) {
        *holder = event;
    }
    return event;
}

void ClientFrameVehicle::CancelFrameEvent(int32_t type) {
    if (TimedEvent** holder = EventHolder(type)) {
        (void)ClientGameObject::CancelTimedEvent(*holder);
    }
    // The crouch ends with its event; left set, the bit would have no event to clear it later.
    if (type == kEventCrouchOver) {
        mFrameBits.Clear(kCrouched);
    }
}

// Finishes whatever the expired event was timing. The posture events put the drive back to
// kStateNone or into the next posture and unlock the input that was held during the animation; the
// two repeating effects schedule their own successor.
bool ClientFrameVehicle::OnTimedEvent(uint32_t now, TimedEvent* event) {
    if (event == nullptr) {
        return false;
    }
    if (event->type < kEventMountOver || event->type > kEventFlightMessage) {
        return ClientVehicle::OnTimedEvent(now, event);
    }
    // A one-shot event is over: its handle is no longer held.
    if (TimedEvent** holder = EventHolder(event->type); holder != nullptr && *holder == event) {
        *holder = nullptr;
    }
    FrameVehicle* frame = GetFrameVehicle();
    // The held handle was cleared above, before any handler runs, because OnWreckExplosion starts
    // a new event of its own type and would otherwise cancel the one being delivered. Comparing
    // the handle first keeps an older event from wiping the handle of a newer one.
    switch (event->type) {
        case kEventMountOver: {
            mFrameBits.Clear(kMountAnimation);
            mDrive.SetFrameState(kStateNone);
            // The user value carries the mount point number: after mounting point 0 the frame
            // stands up, after any other it settles crouched again.
            if (event->userValue == 0) {
                StandUp(false);
            } else {
                SettleCrouched();
            }
            if (VehicleAvatarMountPoint* seat =
                    frame != nullptr ? frame->GetMountPoint(event->userValue) : nullptr) {
                // Clears bits 1 and 2 together (0x6 is binary 110) and leaves the seat's other
                // bits alone.
                seat->mFlags &= ~FILE_LOCAL::kSeatMounting;
            }
            break;
        }
        case kEventFootfallMute:
            if (IsControlledLocally() && frame != nullptr) {
                frame->SetFrameFlag(true);
            }
            SettleCrouched();
            break;
        case kEventCrouchOver:
            // Three outcomes follow the crouch: a destroyed frame goes into its death posture, a
            // driver waiting to get out is let go, and otherwise the frame just settles.
            mDrive.SetFrameState(kStateNone);
            mStateBits.Clear(kInputLocked);
            mFrameBits.Clear(kCrouched);
            if (frame != nullptr && frame->IsDestroyed()) {
                if (IsControlledLocally()) {
                    frame->SetFrameFlag(true);
                }
                // The influence of the other animations is released before the death posture
                // starts, so that they do not blend into it.
                ReleaseAnimationInfluence();
                mDrive.SetFrameState(kStateCrouchDeath);
                // If the crouched death cannot be played, the frame falls back to idle, and the
                // drive state is changed with it so that state and animation agree.
                if (!PlayStateAnimation(kStateCrouchDeath, 1.0f)) {
                    mDrive.SetFrameState(kStateIdle);
                    (void)PlayStateAnimation(kStateIdle, 1.0f);
                }
            } else if (frame != nullptr && mFrameBits.Test(kDismountRequested) &&
                       frame->GetDriver() != nullptr) {
                // Cleared before the request goes out, so one wish to dismount is passed on only
                // once.
                mFrameBits.Clear(kDismountRequested);
                if (auto* driver = As<ClientAvatar>(Of(frame->GetDriver()))) {
                    (void)driver->RequestDismount();
                }
            }
            // A frame controlled elsewhere whose kEventFootfallMute is still pending is left alone
            // here: that event settles it when it ends.
            if (IsControlledLocally() || mFootfallMute == nullptr) {
                SettleCrouched();
            }
            break;
        case kEventStandUpOver:
            mDrive.SetFrameState(kStateNone);
            mFrameBits.Clear(kStandingUp);
            mStateBits.Clear(kInputLocked);
            break;
        case kEventAutorunEngage:
            // The take-off is over: the frame flies, hanging in the air.
            if (frame != nullptr) {
                // The flight status is set only now, when the take-off animation has ended, and
                // not when it begins.
                frame->SetFlightStatus(true);
            }
            (void)PlayStateAnimation(kStateHang, 1.0f);
            mDrive.SetFrameState(kStateHang);
            if (frame != nullptr && frame->GetAutorunState() == kAutorunOn) {
                // Goes straight to kAutorunOff without the stopping phase that StopAutorun uses,
                // as the frame has left the ground. kAutorunCutShort records that autorun ended
                // this way.
                frame->SetAutorunState(kAutorunOff);
                mFrameBits.Set(kAutorunCutShort);
            }
            mStateBits.Clear(kInputLocked);
            break;
        case kEventLandingOver:
            mDrive.SetFrameState(kStateNone);
            mFrameBits.Clear(kTouchedDown);
            mStateBits.Clear(kInputLocked);
            break;
        case kEventHeightReset:
            mDrive.mHeightAboveGround = 0.0f;
            break;
        case kEventWreckExplosion:
            OnWreckExplosion();
            break;
        case kEventShieldPulse:
            OnShieldPulse();
            break;
        case kEventGroundContact:
            mFrameBits.Clear(kGroundContactWindow);
            break;
        case kEventFlightMessage:
            mFrameBits.Set(kFlightMessageAllowed);
            break;
        default:
            break;
    }
    return false;
}

// Sets off one explosion at a random joint and starts the timer again. With no engine, mesh or
// bones the effect is skipped but the timer goes on; the chain ends when UpdateDestroyedState
// cancels kEventWreckExplosion.
void ClientFrameVehicle::OnWreckExplosion() {
    static const StringRef kExplosion = InternName("frame_exp_joints");
    const E3DHandle mesh = GetMeshSequence(0);
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !mesh.IsNull() && !mDeathExplosionBones.empty()) {
        // The cast to an unsigned type comes before the remainder, so the index cannot be
        // negative. With 4 bones a random 11 picks index 3. The check for an empty list above also
        // prevents a division by zero.
        const size_t pick =
            static_cast<size_t>(CRandom::Global().Next()) % mDeathExplosionBones.size();
        (void)engine->CreateEffect(kExplosion, nullptr, nullptr, mesh, mDeathExplosionBones[pick],
                                   1);
    }
    // The explosions repeat until the wreck is cleared.
    (void)StartTimedEvent(
        kEventWreckExplosion,
        mFrameProperties != nullptr ? mFrameProperties->deathSmallExplosionInterval : 0.5f, 0);
}

// Picks the effect for a shield level by counting the thresholds it has reached. With thresholds
// 100, 200, 300 and four keys, level 99 gives key 0, level 100 gives key 1 and level 300 gives key
// 3. The thresholds must rise, since counting stops at the first one not reached.
StringRef ClientFrameVehicle::ShieldLevelKey(const std::vector<uint32_t>& thresholds,
                                             const std::vector<StringRef>& keys, uint32_t level) {
    if (keys.empty()) {
        return StringRef::NullName();
    }
    size_t k = 0;
    while (k < thresholds.size() && level >= thresholds[k]) {
        ++k;
    }
    // With fewer keys than steps the last key serves all higher levels: three keys and a count of
    // 3 give index 2. The early return for an empty list keeps the subtraction from wrapping.
    return keys[std::min(k, keys.size() - 1)];
}

// Triggers the effect matching the present shield level, then schedules the next pulse. The shield
// switch is not tested here: the chain runs until OnShieldToggled or the end of the frame cancels
// it.
void ClientFrameVehicle::OnShieldPulse() {
    const FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr || mFrameProperties == nullptr) {
        return;
    }
    ClientForceFieldManager* fields = ClientForceFieldManager::Instance();
    // The local driver sees the pulse regardless of the drawn flag and force fields; for others
    // both must allow it.
    const bool shown =
        IsControlledLocally() || (TestFlag(ClientObjectFlags::kDrawn) &&
                                  (fields == nullptr || !fields->IsHiddenByForceField(*this)));
    if (shown) {
        const StringRef key =
            ShieldLevelKey(mFrameProperties->bfmShieldLevels, mFrameProperties->shieldLevelEffects,
                           frame->GetShield());
        if (FILE_LOCAL::Names(key)) {
            QueuePackageCommand(GetEffectPackage(0), EffectPackageCommand::kTriggerKey, key.c_str(),
                                0.0f);
        }
    }
    // Scheduled even when nothing was shown, so the pulses are there again once the frame comes
    // back into view.
    ScheduleShieldPulse();
}

// Overwrites the held handle without cancelling, so no pulse may be pending on entry.
// OnShieldToggled cancels first, and OnTimedEvent has cleared the handle before OnShieldPulse
// runs.
void ClientFrameVehicle::ScheduleShieldPulse() {
    if (mFrameProperties == nullptr) {
        return;
    }
    // A range of 0 adds no random part.
    const uint32_t range = mFrameProperties->bfmShieldActiveEffectIntervalRange;
    // The remainder keeps the extra below the range: with a minimum of 2000, a range of 500 and a
    // random 1234, the delay is 2000 + 234 = 2234 milliseconds, and it never reaches 2500.
    const uint32_t extra = range > 0 ? static_cast<uint32_t>(CRandom::Global().Next()) % range : 0u;
    mShieldPulseEvent = ScheduleTimedEvent(
        kEventShieldPulse, mFrameProperties->bfmShieldActiveEffectIntervalMin + extra, 0, 0, 0);
}

// Brings effects, pulse chain and sound in line with the shield switch. Key and sound start as
// null and stay so when a broken emitter is the cause, which leaves only the fade-out of "active".
void ClientFrameVehicle::OnShieldToggled() {
    using FILE_LOCAL::kFadeSeconds;
    const FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr || mFrameProperties == nullptr) {
        return;
    }
    const char* key = nullptr;
    const SoundEntry* sound = nullptr;
    // A pulse chain already running ends first: switching on twice must not
    // leave two chains pulsing.
    (void)ClientGameObject::CancelTimedEvent(mShieldPulseEvent);
    if (frame->TestFrameFlag(FrameVehicle::kFrameFlag7)) {
        key = "shield_activate";
        sound = &mFrameProperties->soundShieldActivate;
        // The bit is shared with OnComponentChanged, so whichever of the two comes first starts
        // the fade and the other finds it done.
        if (!mShieldEffectPackage.IsNull() && !mFrameBits.Test(kShieldActiveShown)) {
            mFrameBits.Set(kShieldActiveShown);
            QueuePackageCommand(mShieldEffectPackage, EffectPackageCommand::kFadeInKey, "active",
                                kFadeSeconds);
        }
        ScheduleShieldPulse();
    } else {
        // A broken emitter switches the shield off without a sound.
        if (!frame->IsComponentDamaged(kComponentShieldEmitter)) {
            key = "shield_deactivate";
            sound = &mFrameProperties->soundShieldDeactivate;
        }
        if (!mShieldEffectPackage.IsNull() && mFrameBits.Test(kShieldActiveShown)) {
            mFrameBits.Clear(kShieldActiveShown);
            QueuePackageCommand(mShieldEffectPackage, EffectPackageCommand::kFadeOutKey, "active",
                                kFadeSeconds);
        }
    }
    const E3DHandle package = GetEffectPackage(0);
    // The one-off switch effect belongs to the body's package, whereas the lasting "active" effect
    // belongs to the generator's own.
    if (key != nullptr && !package.IsNull() && IsShownHere()) {
        QueuePackageCommand(package, EffectPackageCommand::kTriggerKey, key, 0.0f);
    }
    ClientGameObjectManager* objects = GetClientManager();
    SoundSystem* system = objects != nullptr ? objects->GetServices().sound : nullptr;
    DeferredCommandQueue* queue = Queue();
    // The game's sound switch off: no switch sound.
    if (sound == nullptr || !FILE_LOCAL::Names(sound->name) || system == nullptr ||
        system->IsSoundOff() || queue == nullptr) {
        return;
    }
    Vector3d center;
    ClientGameObject::GetCenter(center);
    const Vector3d d = system->GetListenerPosition() - center;
    const float range = sound->second;
    // Sounds out of earshot are not queued at all. The distance is taken in three dimensions and
    // compared as squares: with a range of 50, a listener 40 away gives 1600 against 2500 and
    // hears it.
    if (d.Dot(d) <= range * range) {
        // A full queue drops it.
        (void)queue->QueueSound(SoundRequest(sound->name, 1, center, range, sound->first,
                                             IsControlledLocally()
                                                 ? FILE_LOCAL::kShieldLocalFlags
                                                 : FILE_LOCAL::kShieldRemoteFlags));
    }
}

// --- the wreck and the attached meshes ------------------------------------------------------

void ClientFrameVehicle::UpdateDestroyedState() {
    GameObject& shared = *GetGameObject();
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    // kWreckHandled is set by the second phase, so the explosions cannot start again on a wreck
    // already cleared.
    if (shared.TestFlag(GameObject::kFlagActive) && !mFrameBits.Test(kWreckHandled) &&
        !shared.TestFlag(GameObject::kFlagDestroyedSubState)) {
        // Just destroyed: small explosions at the named joints, sparks.
        mDeathExplosionBones.clear();
        StringRef text;
        if (shared.LookupProperty(StringRef("death_small_explosion_bones"), text) &&
            FILE_LOCAL::Names(text) && engine != nullptr && !mesh.IsNull()) {
            // The property is a list of bone names separated by white space. A name that does not
            // resolve to an index above 0 is skipped and the rest still count.
            std::istringstream names(text.c_str());
            std::string name;
            while (names >> name) {
                const int32_t bone = engine->GetBoneIndex(mesh, InternName(name.c_str()));
                if (bone > 0) {
                    mDeathExplosionBones.push_back(bone);
                }
            }
        }
        StringRef bone;
        StringRef effect;
        if (engine != nullptr && !mesh.IsNull() &&
            shared.LookupProperty(StringRef("death_spark_bone_name"), bone) &&
            shared.LookupProperty(StringRef("death_spark_effect_name"), effect) &&
            FILE_LOCAL::Names(effect)) {
            // The handle is kept because the sparks have to be terminated by the second phase,
            // unlike the small explosions, whose handles are dropped.
            mWreckEffect = engine->CreateEffect(effect, nullptr, nullptr, mesh,
                                                engine->GetBoneIndex(mesh, bone), 2);
        }
        (void)StartTimedEvent(
            kEventWreckExplosion,
            mFrameProperties != nullptr ? mFrameProperties->deathSmallExplosionInterval : 0.5f, 0);
        return;
    }
    if (!mWreckEffect.IsNull()) {
        if (engine != nullptr) {
            (void)engine->TerminateEffect(mWreckEffect);
        }
        // Forgetting the handle keeps a further call from terminating the same effect twice.
        mWreckEffect = E3DHandle();
    }
    mFrameBits.Set(kWreckHandled);
    CancelFrameEvent(kEventWreckExplosion);
    ClientVehicle::UpdateDestroyedState();
    mFrameBits.Set(kWreckCleared);
    ReleaseAttachedMeshes();
}

// Lets go of the generator, the flight pack and what was made on them. Every handle is cleared at
// the end, so another call finds nothing left to release.
void ClientFrameVehicle::ReleaseAttachedMeshes() {
    DeferredCommandQueue* queue = Queue();
    engine3d::Engine3d* engine = Engine();
    // The kind decides which field of the request carries the handle: sequence for a mesh, system
    // for an animation system.
    auto release = [&](E3DHandle& handle, uint32_t kind) {
        if (!handle.IsNull() && queue != nullptr) {
            ReleaseRequest request;
            request.kind = kind;
            (kind == ReleaseRequest::kMeshSequence ? request.sequence : request.system) = handle;
            (void)DeferredCommandQueue::QueueOrRelease(queue, engine, request);
        }
        handle = E3DHandle();
    };
    // The package was created on the generator mesh, so it is released before that mesh.
    if (!mShieldEffectPackage.IsNull() && queue != nullptr) {
        FILE_LOCAL::ReleasePackage(queue, engine, mShieldEffectPackage);
    }
    mShieldEffectPackage = E3DHandle();
    for (E3DHandle* mesh : {&mShieldGeneratorMesh, &mFlightPackMesh}) {
        // The frame drops what it keeps for this mesh while the handle is still known; detaching
        // from the body comes next, and only then the release.
        OnEffectPackageRemoved(*mesh);
        if (!mesh->IsNull() && engine != nullptr) {
            (void)engine->DetachSequence(*mesh);
        }
        release(*mesh, ReleaseRequest::kMeshSequence);
    }
    release(mFlightPackAnimation, ReleaseRequest::kAnimationSystem);
}

// Without a body mesh there is nothing to attach to, and a rebuild would only take down the
// present meshes, so nothing is done.
void ClientFrameVehicle::ResolveBones() {
    if (!GetMeshSequence(0).IsNull()) {
        RebuildShieldGeneratorMesh();
        RebuildFlightPackMesh();
    }
}

// The base sees to the body, and the separately attached flight pack then gets the same treatment.
// The privileged look takes precedence over the empire's, and a null empire code leaves the pack's
// paint as it is.
void ClientFrameVehicle::RefreshTextureSet() {
    ClientVehicle::RefreshTextureSet();
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || mFlightPackMesh.IsNull()) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    const char* paint =
        shared.TestFlag(GameObject::kFlagPrivileged) ? "blackops" : shared.GetEmpireCode();
    if (paint != nullptr) {
        (void)engine->SetSwapPackage(mFlightPackMesh, InternName(paint), StringRef());
    }
}

// Takes down the old generator and its package, then builds the one that fits the component's
// present state. Every early return after the teardown leaves both handles null, which
// OnComponentChanged and OnShieldToggled read as "no shield effect to fade".
void ClientFrameVehicle::RebuildShieldGeneratorMesh() {
    engine3d::Engine3d* engine = Engine();
    DeferredCommandQueue* queue = Queue();
    if (!mShieldGeneratorMesh.IsNull()) {
        if (!mShieldEffectPackage.IsNull() && queue != nullptr) {
            FILE_LOCAL::ReleasePackage(queue, engine, mShieldEffectPackage);
        }
        mShieldEffectPackage = E3DHandle();
        OnEffectPackageRemoved(mShieldGeneratorMesh);
        if (engine != nullptr) {
            (void)engine->DetachSequence(mShieldGeneratorMesh);
        }
        if (queue != nullptr) {
            ReleaseRequest request;
            request.kind = ReleaseRequest::kMeshSequence;
            request.sequence = mShieldGeneratorMesh;
            (void)DeferredCommandQueue::QueueOrRelease(queue, engine, request);
        }
        mShieldGeneratorMesh = E3DHandle();
    }
    const FrameVehicle* frame = GetFrameVehicle();
    const E3DHandle body = GetMeshSequence(0);
    if (engine == nullptr || frame == nullptr || mFrameProperties == nullptr || body.IsNull()) {
        return;
    }
    StringRef name = mFrameProperties->shieldgenMesh;
    // The wrecked mesh is used only if the type names one; otherwise a damaged generator keeps its
    // whole mesh.
    if (frame->IsComponentDamaged(kComponentShieldGenerator) &&
        FILE_LOCAL::Names(mFrameProperties->shieldgenDestroyedMesh)) {
        name = mFrameProperties->shieldgenDestroyedMesh;
    }
    if (!FILE_LOCAL::Names(name)) {
        return;
    }
    mShieldGeneratorMesh = engine->CreateMeshSequence(name);
    if (mShieldGeneratorMesh.IsNull()) {
        return;
    }
    (void)engine->AttachSequence(mShieldGeneratorMesh, body, mFrameProperties->shieldgenParentBone,
                                 mFrameProperties->shieldgenChildBone);
    OnEffectPackageAdded(name, mShieldGeneratorMesh);
    // The mesh name doubles as the name of its effect package, so a whole and a destroyed
    // generator can bring different effects.
    mShieldEffectPackage = engine->CreateEffectPackage(mShieldGeneratorMesh, name);
}

// Same order as for the generator, with an animation system in place of an effect package. It
// leaves the new mesh unpainted; OnComponentChanged calls RefreshTextureSet for that.
void ClientFrameVehicle::RebuildFlightPackMesh() {
    engine3d::Engine3d* engine = Engine();
    DeferredCommandQueue* queue = Queue();
    if (!mFlightPackMesh.IsNull()) {
        OnEffectPackageRemoved(mFlightPackMesh);
        if (engine != nullptr) {
            (void)engine->DetachSequence(mFlightPackMesh);
        }
        if (queue != nullptr) {
            ReleaseRequest request;
            request.kind = ReleaseRequest::kMeshSequence;
            request.sequence = mFlightPackMesh;
            (void)DeferredCommandQueue::QueueOrRelease(queue, engine, request);
            // The animation system was created for the old mesh and cannot outlast it, so both are
            // handed over together.
            if (!mFlightPackAnimation.IsNull()) {
                ReleaseRequest system;
                system.kind = ReleaseRequest::kAnimationSystem;
                system.system = mFlightPackAnimation;
                (void)DeferredCommandQueue::QueueOrRelease(queue, engine, system);
            }
        }
        mFlightPackMesh = E3DHandle();
        mFlightPackAnimation = E3DHandle();
    }
    const FrameVehicle* frame = GetFrameVehicle();
    const E3DHandle body = GetMeshSequence(0);
    if (engine == nullptr || frame == nullptr || mFrameProperties == nullptr || body.IsNull()) {
        return;
    }
    StringRef name = mFrameProperties->flightPackMeshName;
    // As with the generator, a type without a destroyed mesh goes on showing the intact pack.
    if (frame->IsComponentDamaged(kComponentFlightPack) &&
        FILE_LOCAL::Names(mFrameProperties->flightPackMeshDestroyedName)) {
        name = mFrameProperties->flightPackMeshDestroyedName;
    }
    if (!FILE_LOCAL::Names(name)) {
        return;
    }
    mFlightPackMesh = engine->CreateMeshSequence(name);
    if (mFlightPackMesh.IsNull()) {
        return;
    }
    (void)engine->AttachSequence(mFlightPackMesh, body, mFrameProperties->flightPackMeshParentBone,
                                 mFrameProperties->flightPackMeshChildBone);
    // Its jets, when the type names it as a child effect mesh.
    OnEffectPackageAdded(name, mFlightPackMesh);
    // Created last, because it needs the finished mesh. It uses the frame's animation package
    // name, not one belonging to the pack.
    mFlightPackAnimation =
        engine->CreateAnimationSystem(mFlightPackMesh, GetAnimationPackageName());
}
