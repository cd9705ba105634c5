// The orbital shuttle: an aircraft nobody flies.  It rises from its pad and
// comes down again by animation, started by codes 225 and 226 (from the
// server, or offline from the pad and its own animation events).  Around
// them it holds a passenger's camera, stretches the far clip while it is
// high, fades itself out at the top of the climb, plays its take-off and
// landing sounds after their delays and puts its passenger out of the hold.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/parts/KorvaneGameMounting.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/AvatarSeat.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/buildings/ClientOrbitalShuttlePad.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/FlightShuttle.h"
#include "knclient/objects/vehicles/flight/OrbitalShuttleInfo.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {
// 16384 units a turn divided by two pi, so a quarter turn in radians, about 1.5708, comes out as
// 4096.
constexpr float kRadiansToUnits = 2607.5945f;
// How far the true eye must rise above the held camera before the view is turned toward it.
constexpr float kHoldRise = 5.0f;
// Given to ProcessAnims as one long time step when the shuttle joins a pad, to run its animations
// forward instead of showing them.
constexpr float kJumpToEnd = 60.0f;
constexpr uint32_t kSoundModeInside = 4, kSoundModeOutside = 2;
constexpr int32_t kWarmUpEffect = 0;
// Effect numbers, which OnShuttleStatusChanged turns into bits. The launch phase is split: number
// 0 belongs to the warm-up and 1 to 7 to the lift-off itself.
constexpr int32_t kLaunchEffectsFirst = 1, kLaunchEffectsLast = 7;
constexpr int32_t kLandEffectsLast = 7;
constexpr float kDefaultLiftoffSoundDelay = 3.5f;
constexpr float kDefaultLandingSoundDelay = 3.0f;

bool NamesSound(const SoundEntry& entry) {
    return !entry.name.IsNull() && !entry.name.IsEmpty();
}

// Gives an empty string both when there is no record and when the key is missing, so callers need
// a single test for falling back to a default.
std::string RecordText(const GameObject& object, const char* key) {
    std::string text;
    const GameObjectProperties* record = object.GetProperties();
    if (record == nullptr || !record->GetPropertyText(InternName(key), text)) {
        text.clear();
    }
    return text;
}

// The mask wraps negative angles round to their positive equal. Rounding comes first, so the mask
// works on whole units.
int32_t ToUnits(float radians) {
    return static_cast<int32_t>(std::lround(radians * kRadiansToUnits)) & kAngleMask;
}

// A speed that plays `length` over `time`; 1.0 when either is not positive.
float PlaySpeed(float length, float time) {
    // A 20 second animation over 25 seconds plays at 0.8. The result is above zero in either case,
    // which matters because both start methods divide their sound delay by it.
    return length > 0.0f && time > 0.0f ? length / time : 1.0f;
}

// Height is left out, and the square root is left to callers that need a true distance;
// IsPlayerNear compares with the squared range instead.
float HorizontalSquared(const Vector3d& a, const Vector3d& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
}  // namespace FILE_LOCAL
}  // namespace

FlightShuttle::FlightShuttle(ClientFlightVehicle& aircraft) : mAircraft(aircraft) {}

FlightShuttle::~FlightShuttle() = default;

// The fallback is used only when the text is missing or empty. Text that does not begin with a
// number is read by atof as 0, and that 0 is returned.
float FlightShuttle::ShuttleNumber(const char* key, float fallback) const {
    const std::string text = FILE_LOCAL::RecordText(*mAircraft.GetGameObject(), key);
    return text.empty() ? fallback : static_cast<float>(std::atof(text.c_str()));
}

// May be called again. The timing, the info and the two code observers are made only the first
// time, so the aircraft is not registered twice, while the status, animations, sequencer and
// height event are set up afresh on each call. UpdateShuttle relies on this having run, since it
// uses the timing and the info without checking them.
void FlightShuttle::SetUpShuttle() {
    if (mShuttleTiming == nullptr) {
        mShuttleTiming = std::make_unique<ShuttleTiming>();
        mShuttleTiming->holdHeight =
            ShuttleNumber("flightosheightforholdingviewpoint", ShuttleTiming::kDefaultHoldHeight);
        mShuttleTiming->stasisTime =
            ShuttleNumber("flightostimebeforestasis", ShuttleTiming::kDefaultStasisTime);
        mShuttleInfo = std::make_unique<OrbitalShuttleInfo>();
        if (GameObjectManager* objects = mAircraft.GetGameObject()->GetManager()) {
            (void)objects->AddCodeObserver(&mAircraft, ClientFlightVehicle::kCodeShuttleLiftoff);
            (void)objects->AddCodeObserver(&mAircraft, ClientFlightVehicle::kCodeShuttleLanding);
        }
    }
    mAircraft.mStateBits.Set(ClientFlightVehicle::kImmobile);
    SessionFace* game = mAircraft.Session();
    const bool offline = game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
    mAircraft.SetFlightStatus(offline ? ClientFlightVehicle::kShuttleDocked
                                      : ClientFlightVehicle::kShuttleResting);
    ShuttleTiming& timing = *mShuttleTiming;
    engine3d::Engine3d* engine = mAircraft.Engine();
    const ClientFlightVehicle::E3DHandle mesh = mAircraft.GetMeshSequence(0);
    // An aircraft whose record rules out animations gets no animation system here, and the two
    // clip lengths keep the values they had.
    const bool noAnims =
        mAircraft.mVehicleProperties != nullptr &&
        mAircraft.mVehicleProperties->TestVehicleFlag(ClientVehicleProperties::kNoAnims);
    if (engine != nullptr && !mesh.IsNull() && !noAnims) {
        const ClientFlightVehicle::E3DHandle system =
            engine->CreateAnimationSystem(mesh, InternName("orbital_shuttle"));
        mAircraft.GetMeshes().SetAnimationSystem(system);
        if (!system.IsNull()) {
            (void)engine->ReserveAnimIndex(system, 2, &mAircraft);
            std::string up =
                FILE_LOCAL::RecordText(*mAircraft.GetGameObject(), "liftoff_anim_name");
            std::string down = FILE_LOCAL::RecordText(*mAircraft.GetGameObject(), "land_anim_name");
            // The names are used as a pair: if the record lacks either one, both are replaced by
            // the defaults, so a record's name is never mixed with a default one.
            if (up.empty() || down.empty()) {
                up = "liftoff";
                down = "land";
            }
            (void)engine->AnimId(system, 0, InternName(up.c_str()));
            (void)engine->AnimId(system, 1, InternName(down.c_str()));
            // Index 0 is the lift-off and index 1 the landing. StartShuttleLiftoff and
            // StartShuttleLanding trigger the clips by these numbers, so the order here must match
            // theirs.
            timing.liftoffLength = engine->GetAnimationDuration(system, 0);
            timing.landingLength = engine->GetAnimationDuration(system, 1);
        }
    }
    timing.durationB = ShuttleNumber("liftoff_anim_duration", ShuttleTiming::kDefaultLength);
    timing.durationA = ShuttleNumber("land_anim_duration", ShuttleTiming::kDefaultLength);
    timing.networkValue = 0;
    // The sequencer is made after the clip lengths and durations are read, because Setup is handed
    // all of them.
    mShuttleInfo->sequencer = std::make_unique<ShuttleEffectSequencer>();
    mShuttleInfo->sequencer->Setup(mAircraft.GetEffectPackage(0),
                                   mAircraft.GetGameObject()->GetProperties(), timing.liftoffLength,
                                   timing.landingLength, timing.durationA, timing.durationB,
                                   mAircraft.Queue());
    (void)mAircraft.ClientGameObject::CancelTimedEvent(mAircraft.mHeightEvent);
    // The earlier event is cancelled first, so that a repeated set-up does not leave two height
    // checks running side by side.
    mAircraft.mHeightEvent =
        mAircraft.ScheduleTimedEvent(ClientFlightVehicle::kEventHeightCheck, 500, 0, 0, 0);
}

// Returns false and changes nothing if the shuttle is not set up, has no animation system or is
// already lifting off, so a repeated code does not restart the climb. Otherwise it also undoes a
// landing in progress, including its sound.
bool FlightShuttle::StartShuttleLiftoff() {
    if (mShuttleInfo == nullptr || mShuttleTiming == nullptr || !mAircraft.IsOrbitalShuttle() ||
        mAircraft.mAnimationSystem.IsNull() ||
        mShuttleFlags.Test(ClientFlightVehicle::kShuttleLiftingOff)) {
        return false;
    }
    OrbitalShuttleInfo& info = *mShuttleInfo;
    const float time = mShuttleTiming->durationA + info.messageTime;
    const float speed = FILE_LOCAL::PlaySpeed(mShuttleTiming->liftoffLength, time);
    if (engine3d::Engine3d* engine = mAircraft.Engine()) {
        (void)engine->ReleaseAllInfluence(mAircraft.mAnimationSystem, false);
        (void)engine->TriggerAnimation(mAircraft.mAnimationSystem, 0, speed,
                                       ClientFlightVehicle::E3DHandle());
    }
    // Letting go of the held camera makes GetShuttleEyePose choose a new holding point on this
    // climb instead of using the one from the last.
    mShuttleFlags.Clear(ClientFlightVehicle::kShuttleCameraHeld);
    mShuttleFlags.Set(ClientFlightVehicle::kShuttleLiftingOff);
    mShuttleFlags.Set(ClientFlightVehicle::kShuttleTakeoffSound);
    mShuttleFlags.Set(ClientFlightVehicle::kShuttleClipHandling);
    mShuttleFlags.Clear(ClientFlightVehicle::kShuttleLanding);
    mShuttleFlags.Clear(ClientFlightVehicle::kShuttleLandingSound);
    if (mAircraft.mLandingSound != nullptr) {
        mAircraft.mLandingSound->Stop();
        mAircraft.mLandingSound.reset();
    }
    info.landingDelay = 0.0f;
    // The delay is measured in the animation's own time, so it is stretched with it. The default
    // 3.5 seconds at speed 0.8 becomes 4.375 seconds, and the sound still falls on the same point
    // of the climb.
    info.takeoffDelay =
        ShuttleNumber("sound_liftoff_delay", FILE_LOCAL::kDefaultLiftoffSoundDelay) / speed;
    // The fade is timed from here: UpdateShuttle adds to elapsed while the shuttle lifts off, and
    // GetShuttleFadeAlpha compares it with fadeStart.
    info.elapsed = 0.0f;
    info.fadeStart = ClientFlightVehicle::kShuttleFadeFraction * time;
    return true;
}

// True when there is no session or no player avatar, so the far clip is still handled then. The
// distance is horizontal, so a shuttle high overhead still counts as near.
bool FlightShuttle::IsPlayerNear(float range) const {
    SessionFace* game = mAircraft.Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    return player == nullptr ||
           FILE_LOCAL::HorizontalSquared(player->GetPosition(),
                                         mAircraft.GetGameObject()->GetPosition()) <= range * range;
}

// Mirrors StartShuttleLiftoff: it refuses a second start while landing and clears the lift-off
// flags, the take-off delay and the take-off sound. The held camera is left as it is.
bool FlightShuttle::StartShuttleLanding() {
    if (mShuttleInfo == nullptr || mShuttleTiming == nullptr || !mAircraft.IsOrbitalShuttle() ||
        mAircraft.mAnimationSystem.IsNull() ||
        mShuttleFlags.Test(ClientFlightVehicle::kShuttleLanding)) {
        return false;
    }
    OrbitalShuttleInfo& info = *mShuttleInfo;
    const float time = mShuttleTiming->durationB + info.messageTime;
    const float speed = FILE_LOCAL::PlaySpeed(mShuttleTiming->landingLength, time);
    mShuttleFlags.Set(ClientFlightVehicle::kShuttleLanding);
    mShuttleFlags.Set(ClientFlightVehicle::kShuttleLandingSound);
    if (engine3d::Engine3d* engine = mAircraft.Engine()) {
        (void)engine->ReleaseAllInfluence(mAircraft.mAnimationSystem, false);
        (void)engine->TriggerAnimation(mAircraft.mAnimationSystem, 1, speed,
                                       ClientFlightVehicle::E3DHandle());
    }
    mShuttleFlags.Set(ClientFlightVehicle::kShuttleClipHandling);
    mShuttleFlags.Clear(ClientFlightVehicle::kShuttleLiftingOff);
    mShuttleFlags.Clear(ClientFlightVehicle::kShuttleTakeoffSound);
    if (mAircraft.mTakeoffSound != nullptr) {
        mAircraft.mTakeoffSound->Stop();
        mAircraft.mTakeoffSound.reset();
    }
    info.takeoffDelay = 0.0f;
    info.landingDelay =
        ShuttleNumber("sound_landing_delay", FILE_LOCAL::kDefaultLandingSoundDelay) / speed;
    // Far from the player the landing still runs and the result is still true; only the far clip
    // is left alone.
    if (!IsPlayerNear(ClientFlightVehicle::kShuttleNearRange)) {
        return true;
    }
    // A landing begins high up, so the long clip distance is applied at once. A lift-off waits
    // until the shuttle has climbed to kShuttleClipLow. Setting kShuttleCustomClip below lets
    // UpdateShuttle shorten the distance again on the way down.
    ApplyFarClip(true, ClientFlightVehicle::kShuttleFarClip);
    info.elapsed = 0.0f;
    info.fadeStart = ClientFlightVehicle::kShuttleFadeFraction * time;
    mShuttleFlags.Set(ClientFlightVehicle::kShuttleCustomClip);
    return true;
}

float FlightShuttle::ShuttleFarClip(float height, float current) {
    if (height >= ClientFlightVehicle::kShuttleClipHigh) {
        return ClientFlightVehicle::kShuttleFarClip;
    }
    // A straight blend between the two heights: at kShuttleClipLow it gives the current distance,
    // at kShuttleClipHigh the shuttle's own. With a current distance of 1000 and a shuttle
    // distance of 3000, half way up gives 1000 + (-2000) * (-0.5) = 2000.
    return current +
           (current - ClientFlightVehicle::kShuttleFarClip) *
               (ClientFlightVehicle::kShuttleClipLow - height) /
               (ClientFlightVehicle::kShuttleClipHigh - ClientFlightVehicle::kShuttleClipLow);
}

void FlightShuttle::ApplyFarClip(bool on, float distance) {
    // The distance is noted even when there is no engine or mesh to take it, with 0 standing for
    // no custom clip.
    mAppliedFarClip = on ? distance : 0.0f;
    engine3d::Engine3d* engine = mAircraft.Engine();
    const ClientFlightVehicle::E3DHandle mesh = mAircraft.GetMeshSequence(0);
    if (engine != nullptr && !mesh.IsNull()) {
        (void)engine->SetCustomYonState(mesh, on, distance);
    }
}

void FlightShuttle::UpdateShuttle(float dt) {
    ShuttleTiming& timing = *mShuttleTiming;
    OrbitalShuttleInfo& info = *mShuttleInfo;
    engine3d::Engine3d* engine = mAircraft.Engine();
    const ClientFlightVehicle::E3DHandle mesh = mAircraft.GetMeshSequence(0);
    // The climb is played on the mesh, so the height is read from bone 0. The object's own
    // position only stands in when there is no engine or mesh.
    Vector3d top = mAircraft.GetGameObject()->GetPosition();
    if (engine != nullptr && !mesh.IsNull()) {
        (void)engine->GetBonePos(mesh, 0, top);
    }
    SessionFace* game = mAircraft.Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    // The hold: the passenger is put out once the stasis time has passed.
    if (mShuttleFlags.Test(ClientFlightVehicle::kShuttleCameraHeld)) {
        const float t = timing.stasisTimer + dt;
        if (t >= timing.stasisTime) {
            // Only a player still riding this shuttle is put out. If nobody is aboard, the timer
            // keeps its last value, just short of the limit, and the test is made again on later
            // frames.
            if (player != nullptr && player->GetParent() == mAircraft.GetGameObject()) {
                // Offline the dismount is carried out at once; otherwise it is asked for through
                // the world session.
                if (game->TestStateBit(SessionFace::kBitOffline)) {
                    game->Mounting().DismountVehicle(player->GetGuid(), false);
                } else if (KorvaneComm* comm = mAircraft.WorldSession()) {
                    comm->SendDismountVehicle(player->GetGuid(), 0, 0);
                }
                // Starting the count again spaces out the requests. If the player is still aboard,
                // the next one follows after another full stasis time and not on the next frame.
                timing.stasisTimer = 0.0f;
            }
        } else {
            timing.stasisTimer = t;
        }
    }
    if (mShuttleFlags.Test(ClientFlightVehicle::kShuttleClipHandling)) {
        const bool near = IsPlayerNear(ClientFlightVehicle::kShuttleNearRange);
        // With no engine to ask, current equals the shuttle's own distance, and the blend in
        // ShuttleFarClip then gives that same value at any height.
        float current = ClientFlightVehicle::kShuttleFarClip;
        if (engine != nullptr) {
            uint32_t colour = 0;
            float start = 0.0f, end = 0.0f;
            (void)engine->GetFogSettings(colour, current, start, end);
        }
        if (mShuttleFlags.Test(ClientFlightVehicle::kShuttleLiftingOff)) {
            // Time is counted whether or not the player is near, because the fade depends on it
            // and not only the clip.
            info.elapsed += dt;
            if (near) {
                if (mShuttleFlags.Test(ClientFlightVehicle::kShuttleCustomClip)) {
                    ApplyFarClip(true, ShuttleFarClip(top.z, current));
                } else if (top.z >= ClientFlightVehicle::kShuttleClipLow) {
                    // The first frame above the low height takes over with the distance already in
                    // use, so nothing jumps. The blend begins on the next frame, once the flag is
                    // set.
                    ApplyFarClip(true, current);
                    mShuttleFlags.Set(ClientFlightVehicle::kShuttleCustomClip);
                }
            }
        } else if (mShuttleFlags.Test(ClientFlightVehicle::kShuttleLanding) && near &&
                   mShuttleFlags.Test(ClientFlightVehicle::kShuttleCustomClip)) {
            // Back below the low height the custom clip is switched off and its flag cleared, so
            // this branch is not entered again during the same landing.
            if (top.z <= ClientFlightVehicle::kShuttleClipLow) {
                ApplyFarClip(false, 0.0f);
                mShuttleFlags.Clear(ClientFlightVehicle::kShuttleCustomClip);
            } else {
                ApplyFarClip(true, ShuttleFarClip(top.z, current));
            }
        }
    }
    // With the player aboard, GetShuttleEyePose advances the animations. Doing it here as well
    // would play them at double speed.
    if (!mShuttleFlags.Test(ClientFlightVehicle::kShuttlePlayerAboard)) {
        AdvanceShuttleAnimations(dt);
    }
    if (info.sequencer != nullptr) {
        info.sequencer->Update(dt);
    }
    // The slot holds one waiting step for offline play, with -1 for none: 0 sends the shuttle down
    // and 1 docks it. Online the slot is neither acted on nor cleared here.
    if (game == nullptr || !game->TestStateBit(SessionFace::kBitOffline) || info.slot == -1) {
        return;
    }
    const int32_t step = info.slot;
    // Cleared before the step is carried out, so the step runs once and a new one stored while it
    // runs is not lost.
    info.slot = -1;
    GameObject& shared = *mAircraft.GetGameObject();
    GameObjectManager* objects = shared.GetManager();
    if (step == 0) {
        mAircraft.SetFlightStatus(ClientFlightVehicle::kShuttleComingDown);
        // The landing code goes out through the object manager, where SetUpShuttle has made this
        // aircraft an observer of it.
        if (objects != nullptr) {
            objects->BroadcastCode(ClientFlightVehicle::kCodeShuttleLanding);
        }
    } else if (step == 1 && objects != nullptr) {
        GameObject* pad = objects->FindNearestObject(
            shared.GetPosition(), static_cast<uint32_t>(ObjectClassId::OrbitalShuttlePad));
        if (auto* client = As<ClientOrbitalShuttlePad>(mAircraft.Of(pad))) {
            client->DockShuttle(&shared);
        }
    }
}

// Reached from UpdateShuttle when the player is not aboard and from GetShuttleEyePose when he is.
// In the second case the object the shuttle is attached to is advanced too, by the same total
// time, so the two stay in step.
void FlightShuttle::AdvanceShuttleAnimations(float dt) {
    engine3d::Engine3d* engine = mAircraft.Engine();
    if (engine == nullptr) {
        return;
    }
    OrbitalShuttleInfo* info = mShuttleInfo.get();
    if (mShuttleFlags.Test(ClientFlightVehicle::kShuttlePlayerAboard)) {
        GameObject* parent = mAircraft.GetGameObject()->GetParent();
        if (ClientGameObject* pad = parent != nullptr ? mAircraft.Of(parent) : nullptr) {
            const ClientFlightVehicle::E3DHandle padMesh = pad->GetMeshSequence(0);
            (void)engine->ProcessAnims(padMesh, dt);
            if (info != nullptr && info->animTimeOffset > 0.0f) {
                (void)engine->ProcessAnims(padMesh, info->animTimeOffset);
            }
        }
    }
    // The offset is a single jump forward, for joining an animation already under way. A frame of
    // 0.05 with an offset of 12 advances 12.05, and -1 then marks it as used. This has to come
    // after the parent's step above, which reads the same offset.
    if (info != nullptr && info->animTimeOffset > 0.0f) {
        dt += info->animTimeOffset;
        info->animTimeOffset = -1.0f;
    }
    (void)engine->ProcessAnims(mAircraft.GetMeshSequence(0), dt);
}

void FlightShuttle::GetShuttleEyePose(const ClientGameObject* occupant, Vector3d& position,
                                      std::array<int32_t, 3>& orientation) {
    // With the player aboard the frame's own step leaves the animations to
    // the view: they advance at the player's first pose.
    if (mShuttleFlags.Test(ClientFlightVehicle::kShuttlePlayerAboard)) {
        SessionFace* game = mAircraft.Session();
        GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
        auto* avatar = player != nullptr ? As<ClientAvatar>(mAircraft.Of(player)) : nullptr;
        engine3d::Engine3d* engine = mAircraft.Engine();
        // The view may be asked for more than once a frame. Acting only when the seat's pose count
        // is 1 keeps the animations to a single advance.
        if (avatar != nullptr && avatar->Seat().GetPoseCount() == 1 && engine != nullptr) {
            AdvanceShuttleAnimations(engine->GetFrameDelta());
        }
    }
    // The seat's pose is read after the animations have moved, so the eye belongs to this frame.
    // Everything below only replaces parts of it.
    mAircraft.ClientVehicle::GetOccupantEyePose(occupant, position, orientation);
    if (mShuttleTiming == nullptr) {
        return;
    }
    ShuttleTiming& timing = *mShuttleTiming;
    // A copy is needed, because position is overwritten with the held point below while the true
    // eye is still used for the angles.
    const Vector3d eye = position;
    // Up to the hold height the passenger sees the normal view. The first pose above it fixes the
    // camera at that point and starts the stasis count that UpdateShuttle runs. From then on the
    // height is not tested again, so the hold lasts until the next lift-off clears the flag.
    if (!mShuttleFlags.Test(ClientFlightVehicle::kShuttleCameraHeld)) {
        if (eye.z <= timing.holdHeight) {
            return;
        }
        timing.heldPosition = eye;
        timing.stasisTimer = 0.0f;
    }
    const Vector3d& held = timing.heldPosition;
    position = held;
    // Close to the held point the seat's own orientation is kept, since the direction to the eye
    // would swing wildly over so short a distance. Further up, the camera turns to follow the
    // climbing shuttle.
    if (eye.z - held.z > FILE_LOCAL::kHoldRise) {
        const float horizontal = std::sqrt(FILE_LOCAL::HorizontalSquared(eye, held));
        // The tilt is negative when looking up: an eye 30 higher and 30 away horizontally gives
        // minus an eighth of a turn, -2048 units before ToUnits wraps it. The last angle is the
        // heading from the held point to the eye.
        orientation = {0, FILE_LOCAL::ToUnits(std::atan2(held.z - eye.z, horizontal)),
                       FILE_LOCAL::ToUnits(std::atan2(eye.y - held.y, eye.x - held.x))};
    }
    mShuttleFlags.Set(ClientFlightVehicle::kShuttleCameraHeld);
}

// Carries one sound through its life over many frames: wait out the delay, start the emitter, move
// it with the shuttle, then drop it and clear the pending bit so that it plays once. The caller's
// bit, delay and emitter hold the state between calls.
void FlightShuttle::StepShuttleSound(bool pending, uint32_t bit, float& delay,
                                     std::unique_ptr<SoundEmitter>& emitter, const char* key,
                                     uint32_t mode, const Vector3d& at, float dt) {
    // An emitter that exists is still served when its bit is already clear, so a playing sound
    // goes on following the shuttle.
    if (!pending && emitter == nullptr) {
        return;
    }
    delay = std::max(0.0f, delay - dt);
    if (delay > 0.0f) {
        return;
    }
    // Handled before the start below, so an emitter is never replaced while it plays. One that has
    // finished takes its bit with it, which ends the cycle.
    if (emitter != nullptr) {
        if (!emitter->IsPlaying()) {
            emitter.reset();
            mShuttleFlags.Clear(bit);
        } else {
            emitter->Update(at);
        }
        return;
    }
    const SoundEntry& entry = mAircraft.GetSoundEntry(InternName(key));
    if (!FILE_LOCAL::NamesSound(entry)) {
        return;
    }
    ClientGameObjectManager* manager = mAircraft.GetClientManager();
    SoundSystem* sound =
        manager != nullptr ? manager->GetServices().sound : nullptr;
    // The mode is handed over only on starting, so a player who boards or leaves later does not
    // change a sound that is already playing.
    emitter = sound != nullptr ? std::make_unique<SoundEmitter>(*sound)
                               : std::make_unique<SoundEmitter>();
    (void)emitter->StartExplicit(entry.name, entry.second * 0.1f, entry.second, entry.first, false,
                                 at, mode);
}

void FlightShuttle::UpdateShuttleSounds(float dt) {
    engine3d::Engine3d* engine = mAircraft.Engine();
    const ClientFlightVehicle::E3DHandle mesh = mAircraft.GetMeshSequence(0);
    if (mShuttleInfo == nullptr || engine == nullptr || mesh.IsNull()) {
        return;
    }
    Vector3d at = mAircraft.GetGameObject()->GetPosition();
    (void)engine->GetBonePos(mesh, 0, at);
    SessionFace* game = mAircraft.Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    // Inside means that the player is attached to this shuttle. Only the take-off sound depends on
    // it; the landing sound uses the outside mode in both cases.
    const bool inside = player != nullptr && player->GetParent() == mAircraft.GetGameObject();
    OrbitalShuttleInfo& info = *mShuttleInfo;
    StepShuttleSound(mShuttleFlags.Test(ClientFlightVehicle::kShuttleTakeoffSound),
                     ClientFlightVehicle::kShuttleTakeoffSound, info.takeoffDelay,
                     mAircraft.mTakeoffSound, "takeoff",
                     inside ? FILE_LOCAL::kSoundModeInside : FILE_LOCAL::kSoundModeOutside, at, dt);
    StepShuttleSound(mShuttleFlags.Test(ClientFlightVehicle::kShuttleLandingSound),
                     ClientFlightVehicle::kShuttleLandingSound, info.landingDelay,
                     mAircraft.mLandingSound, "landing", FILE_LOCAL::kSoundModeOutside, at, dt);
}

// Starts the effects that belong to the new status and ends the far clip handling where the flight
// is over or not yet begun. Lift-off and coming down leave the clip flags alone, because
// UpdateShuttle needs them during the flight.
void FlightShuttle::OnShuttleStatusChanged(int32_t newStatus) {
    ShuttleEffectSequencer& effects = *mShuttleInfo->sequencer;
    mAircraft.mStateBits.Set(ClientFlightVehicle::kRefreshPending);
    // The range includes both ends, and effect i becomes bit i + 8: the warm-up's 0 gives 256,
    // while the launch's 1 to 7 give 512 up to 32768.
    auto trigger = [&](int32_t phase, int32_t first, int32_t last) {
        for (int32_t i = first; i <= last; ++i) {
            effects.Trigger(phase, 1u << (i + 8), 0.0f);
        }
    };
    switch (newStatus) {
        case ClientFlightVehicle::kShuttleWarmUp: {
            mShuttleFlags.Clear(ClientFlightVehicle::kShuttleClipHandling);
            mShuttleFlags.Clear(ClientFlightVehicle::kShuttleCustomClip);
            // The flags alone would not restore the view. With handling off, UpdateShuttle no
            // longer touches the clip, so the custom distance has to be switched off here.
            ApplyFarClip(false, 0.0f);
            trigger(ShuttleEffectSequencer::kLaunch, FILE_LOCAL::kWarmUpEffect,
                    FILE_LOCAL::kWarmUpEffect);
            const SoundEntry& entry = mAircraft.GetSoundEntry(InternName("engine_warmup"));
            DeferredCommandQueue* queue = mAircraft.Queue();
            if (queue != nullptr && FILE_LOCAL::NamesSound(entry)) {
                Vector3d at = mAircraft.GetGameObject()->GetPosition();
                engine3d::Engine3d* engine = mAircraft.Engine();
                if (engine != nullptr && !mAircraft.GetMeshSequence(0).IsNull()) {
                    (void)engine->GetBonePos(mAircraft.GetMeshSequence(0), 0, at);
                }
                // A full queue drops the sound.
                (void)queue->QueueSound(SoundRequest(entry.name, 1, at, entry.second, entry.first,
                                                     FILE_LOCAL::kSoundModeOutside));
            }
            break;
        }
        case ClientFlightVehicle::kShuttleLiftOff:
            trigger(ShuttleEffectSequencer::kLaunch, FILE_LOCAL::kLaunchEffectsFirst,
                    FILE_LOCAL::kLaunchEffectsLast);
            break;
        case ClientFlightVehicle::kShuttleComingDown:
            trigger(ShuttleEffectSequencer::kLand, 0, FILE_LOCAL::kLandEffectsLast);
            break;
        default:
            // A status without effects of its own still ends the clip handling. That also ends the
            // fade, as GetShuttleFadeAlpha needs the same flag.
            mShuttleFlags.Clear(ClientFlightVehicle::kShuttleClipHandling);
            ApplyFarClip(false, 0.0f);
            mShuttleFlags.Clear(ClientFlightVehicle::kShuttleCustomClip);
            break;
    }
}

// The time is kept until AdvanceShuttleAnimations next runs with an engine, and is then used up.
// Zero or less has no effect there. Before set-up the call is ignored.
void FlightShuttle::SetShuttleAnimTime(float seconds) {
    if (mShuttleInfo != nullptr) {
        mShuttleInfo->animTimeOffset = seconds;
    }
}

// Has to be set before the start it is meant for, since the play speed, sound delay and fade are
// worked out once at that moment. Extra time makes the animation slower: a 20 second clip given 20
// + 5 seconds plays at 0.8. The value stays for later starts until it is set again.
void FlightShuttle::SetShuttleExtraDuration(float seconds) {
    if (mShuttleInfo != nullptr) {
        mShuttleInfo->messageTime = seconds;
    }
}

// Returns -1 when the shuttle has no fade of its own, which is any time it is not lifting off with
// clip handling on. Callers must test for it before using the result as an alpha.
int32_t FlightShuttle::GetShuttleFadeAlpha() const {
    if (mShuttleInfo == nullptr || !mShuttleFlags.Test(ClientFlightVehicle::kShuttleLiftingOff) ||
        !mShuttleFlags.Test(ClientFlightVehicle::kShuttleClipHandling)) {
        return -1;
    }
    const OrbitalShuttleInfo& info = *mShuttleInfo;
    if (info.elapsed < info.fadeStart) {
        return static_cast<int32_t>(mAircraft.GetAlpha());
    }
    // The fade takes one second and starts from full, whatever the aircraft's own alpha was. A
    // quarter of a second in gives 0.75 * 255, rounded to 191. After a full second the value would
    // go negative, so it is held at 0.
    const float alpha = (1.0f - (info.elapsed - info.fadeStart)) * 255.0f;
    return std::max(0, static_cast<int32_t>(std::lround(alpha)));
}

// On joining a parent the shuttle is moved to it and its animations are run forward. On leaving,
// it is put back at the position remembered from joining, since by then only the old parent is
// given.
void FlightShuttle::OnShuttleParentChanged(GameObject* newParent, GameObject* oldParent) {
    GameObject& shared = *mAircraft.GetGameObject();
    engine3d::Engine3d* engine = mAircraft.Engine();
    const ClientFlightVehicle::E3DHandle mesh = mAircraft.GetMeshSequence(0);
    if (newParent != nullptr) {
        const Vector3d at = newParent->GetPosition();
        shared.SetPosition(at);
        if (mShuttleTiming != nullptr) {
            // Remembered even without a mesh, because the leaving branch restores the object's
            // position from it in any case.
            mShuttleTiming->padPosition = at;
        }
        if (engine != nullptr && !mesh.IsNull()) {
            (void)engine->ProcessAnims(mesh, FILE_LOCAL::kJumpToEnd);
        }
        SessionFace* game = mAircraft.Session();
        // Only an offline shuttle that is still neutral takes its empire from the pad; one that
        // already has an empire keeps it.
        if (game == nullptr || !game->TestStateBit(SessionFace::kBitOffline) ||
            shared.GetEmpire() != GameObject::kNeutralEmpire) {
            return;
        }
        if (newParent->GetEmpire() == GameObject::kNeutralEmpire) {
            // A neutral pad has no empire to give yet, so the shuttle waits for the pad's change,
            // which OnShuttlePadEmpireChanged picks up.
            WatchShuttlePad(newParent);
        } else {
            shared.SetEmpire(newParent->GetEmpire());
        }
        return;
    }
    if (oldParent == nullptr || mShuttleTiming == nullptr) {
        return;
    }
    const Vector3d& pad = mShuttleTiming->padPosition;
    shared.SetPosition(pad);
    if (engine != nullptr && !mesh.IsNull()) {
        // Bone 0 carries the animated movement, so it is set to the pad's place and the object's
        // orientation as well. Moving the object alone would leave the mesh where the animation
        // had put it.
        const std::array<int32_t, 3>& angles = shared.GetOrientation();
        (void)engine->SetPos(mesh, 0, pad);
        (void)engine->SetRot(mesh, 0, angles.data(), 0);
    }
}

// Keeps at most one pad under watch, for both its empire change and its deletion. A null pad just
// ends the watch. The old observers are removed before new ones are added, so watching the same
// pad twice does not register it twice.
void FlightShuttle::WatchShuttlePad(GameObject* pad) {
    GameObjectManager* objects = mAircraft.GetGameObject()->GetManager();
    if (objects == nullptr) {
        return;
    }
    for (uint32_t code : {uint32_t(GameObject_EmpireChanged), uint32_t(GameObject_Deleting)}) {
        if (mWatchedPad != nullptr) {
            objects->RemoveObjectObserver(&mAircraft, mWatchedPad, code);
        }
        if (pad != nullptr) {
            objects->AddObjectObserver(&mAircraft, pad, code);
        }
    }
    // Set only after the loop, because both rounds need the old pad to remove its observers.
    mWatchedPad = pad;
}

// Acts once: the watch is ended on the first change, and later changes of the pad's empire do not
// reach the shuttle through here. A pad other than the watched one is ignored.
void FlightShuttle::OnShuttlePadEmpireChanged(GameObject* pad) {
    if (pad == nullptr || pad != mWatchedPad) {
        return;
    }
    WatchShuttlePad(nullptr);
    SessionFace* game = mAircraft.Session();
    if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline) &&
        mAircraft.IsOrbitalShuttle()) {
        mAircraft.GetGameObject()->SetEmpire(pad->GetEmpire());
    }
}
