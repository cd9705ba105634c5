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
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/objects/buildings/ClientOrbitalShuttlePad.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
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
constexpr float kRadiansToUnits = 2607.5945f;
constexpr float kHoldRise = 5.0f;
constexpr float kJumpToEnd = 60.0f;
constexpr uint32_t kSoundModeInside = 4, kSoundModeOutside = 2;
constexpr int32_t kWarmUpEffect = 0;
constexpr int32_t kLaunchEffectsFirst = 1, kLaunchEffectsLast = 7;
constexpr int32_t kLandEffectsLast = 7;
constexpr float kDefaultLiftoffSoundDelay = 3.5f;
constexpr float kDefaultLandingSoundDelay = 3.0f;

bool NamesSound(const SoundEntry& entry) {
    return !entry.name.IsNull() && !entry.name.IsEmpty();
}

std::string RecordText(const GameObject& object, const char* key) {
    std::string text;
    const GameObjectProperties* record = object.GetProperties();
    if (record == nullptr || !record->GetPropertyText(InternName(key), text)) {
        text.clear();
    }
    return text;
}

int32_t ToUnits(float radians) {
    return static_cast<int32_t>(std::lround(radians * kRadiansToUnits)) & kAngleMask;
}

// A speed that plays `length` over `time`; 1.0 when either is not positive.
float PlaySpeed(float length, float time) {
    return length > 0.0f && time > 0.0f ? length / time : 1.0f;
}

float HorizontalSquared(const Vector3d& a, const Vector3d& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
}  // namespace FILE_LOCAL
}  // namespace

float ClientFlightVehicle::ShuttleNumber(const char* key, float fallback) const {
    const std::string text = FILE_LOCAL::RecordText(*GetGameObject(), key);
    return text.empty() ? fallback : static_cast<float>(std::atof(text.c_str()));
}

void ClientFlightVehicle::SwitchDeployState() {
    ClientVehicle::SwitchDeployState();
    if (IsOrbitalShuttle()) {
        SetUpShuttle();
    }
}

void ClientFlightVehicle::SetUpShuttle() {
    if (mShuttleTiming == nullptr) {
        mShuttleTiming = std::make_unique<ShuttleTiming>();
        mShuttleTiming->holdHeight =
            ShuttleNumber("flightosheightforholdingviewpoint", ShuttleTiming::kDefaultHoldHeight);
        mShuttleTiming->stasisTime =
            ShuttleNumber("flightostimebeforestasis", ShuttleTiming::kDefaultStasisTime);
        mShuttleInfo = std::make_unique<OrbitalShuttleInfo>();
        if (GameObjectManager* objects = GetGameObject()->GetManager()) {
            (void)objects->AddCodeObserver(this, kCodeShuttleLiftoff);
            (void)objects->AddCodeObserver(this, kCodeShuttleLanding);
        }
    }
    mStateBits.Set(kImmobile);
    KorvaneGame* game = Session();
    const bool offline = game != nullptr && game->TestStateBit(KorvaneGame::kBitOffline);
    SetFlightStatus(offline ? kShuttleDocked : kShuttleResting);
    ShuttleTiming& timing = *mShuttleTiming;
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    const bool noAnims = mVehicleProperties != nullptr &&
                         mVehicleProperties->TestVehicleFlag(ClientVehicleProperties::kNoAnims);
    if (engine != nullptr && !mesh.IsNull() && !noAnims) {
        const E3DHandle system = engine->CreateAnimationSystem(mesh, InternName("orbital_shuttle"));
        SetAnimationSystem(system);
        if (!system.IsNull()) {
            (void)engine->ReserveAnimIndex(system, 2, this);
            std::string up = FILE_LOCAL::RecordText(*GetGameObject(), "liftoff_anim_name");
            std::string down = FILE_LOCAL::RecordText(*GetGameObject(), "land_anim_name");
            if (up.empty() || down.empty()) {
                up = "liftoff";
                down = "land";
            }
            (void)engine->AnimId(system, 0, InternName(up.c_str()));
            (void)engine->AnimId(system, 1, InternName(down.c_str()));
            timing.liftoffLength = engine->GetAnimationDuration(system, 0);
            timing.landingLength = engine->GetAnimationDuration(system, 1);
        }
    }
    timing.durationB = ShuttleNumber("liftoff_anim_duration", ShuttleTiming::kDefaultLength);
    timing.durationA = ShuttleNumber("land_anim_duration", ShuttleTiming::kDefaultLength);
    timing.networkValue = 0;
    mShuttleInfo->sequencer = std::make_unique<ShuttleEffectSequencer>();
    mShuttleInfo->sequencer->Setup(GetEffectPackage(0), GetGameObject()->GetProperties(),
                                   timing.liftoffLength, timing.landingLength, timing.durationA,
                                   timing.durationB, Queue());
    (void)ClientGameObject::CancelTimedEvent(mHeightEvent);
    mHeightEvent = ScheduleTimedEvent(kEventHeightCheck, 500, 0, 0, 0);
}

bool ClientFlightVehicle::StartShuttleLiftoff() {
    if (mShuttleInfo == nullptr || mShuttleTiming == nullptr || !IsOrbitalShuttle() ||
        mAnimationSystem.IsNull() || mShuttleFlags.Test(kShuttleLiftingOff)) {
        return false;
    }
    OrbitalShuttleInfo& info = *mShuttleInfo;
    const float time = mShuttleTiming->durationA + info.messageTime;
    const float speed = FILE_LOCAL::PlaySpeed(mShuttleTiming->liftoffLength, time);
    if (engine3d::Engine3d* engine = Engine()) {
        (void)engine->ReleaseAllInfluence(mAnimationSystem, false);
        (void)engine->TriggerAnimation(mAnimationSystem, 0, speed, E3DHandle());
    }
    mShuttleFlags.Clear(kShuttleCameraHeld);
    mShuttleFlags.Set(kShuttleLiftingOff);
    mShuttleFlags.Set(kShuttleTakeoffSound);
    mShuttleFlags.Set(kShuttleClipHandling);
    mShuttleFlags.Clear(kShuttleLanding);
    mShuttleFlags.Clear(kShuttleLandingSound);
    if (mLandingSound != nullptr) {
        mLandingSound->Stop();
        mLandingSound.reset();
    }
    info.landingDelay = 0.0f;
    info.takeoffDelay =
        ShuttleNumber("sound_liftoff_delay", FILE_LOCAL::kDefaultLiftoffSoundDelay) / speed;
    info.elapsed = 0.0f;
    info.fadeStart = kShuttleFadeFraction * time;
    return true;
}

bool ClientFlightVehicle::IsPlayerNear(float range) const {
    KorvaneGame* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    return player == nullptr ||
           FILE_LOCAL::HorizontalSquared(player->GetPosition(), GetGameObject()->GetPosition()) <=
               range * range;
}

bool ClientFlightVehicle::StartShuttleLanding() {
    if (mShuttleInfo == nullptr || mShuttleTiming == nullptr || !IsOrbitalShuttle() ||
        mAnimationSystem.IsNull() || mShuttleFlags.Test(kShuttleLanding)) {
        return false;
    }
    OrbitalShuttleInfo& info = *mShuttleInfo;
    const float time = mShuttleTiming->durationB + info.messageTime;
    const float speed = FILE_LOCAL::PlaySpeed(mShuttleTiming->landingLength, time);
    mShuttleFlags.Set(kShuttleLanding);
    mShuttleFlags.Set(kShuttleLandingSound);
    if (engine3d::Engine3d* engine = Engine()) {
        (void)engine->ReleaseAllInfluence(mAnimationSystem, false);
        (void)engine->TriggerAnimation(mAnimationSystem, 1, speed, E3DHandle());
    }
    mShuttleFlags.Set(kShuttleClipHandling);
    mShuttleFlags.Clear(kShuttleLiftingOff);
    mShuttleFlags.Clear(kShuttleTakeoffSound);
    if (mTakeoffSound != nullptr) {
        mTakeoffSound->Stop();
        mTakeoffSound.reset();
    }
    info.takeoffDelay = 0.0f;
    info.landingDelay =
        ShuttleNumber("sound_landing_delay", FILE_LOCAL::kDefaultLandingSoundDelay) / speed;
    if (!IsPlayerNear(kShuttleNearRange)) {
        return true;
    }
    ApplyFarClip(true, kShuttleFarClip);
    info.elapsed = 0.0f;
    info.fadeStart = kShuttleFadeFraction * time;
    mShuttleFlags.Set(kShuttleCustomClip);
    return true;
}

float ClientFlightVehicle::ShuttleFarClip(float height, float current) {
    if (height >= kShuttleClipHigh) {
        return kShuttleFarClip;
    }
    return current + (current - kShuttleFarClip) * (kShuttleClipLow - height) /
                         (kShuttleClipHigh - kShuttleClipLow);
}

void ClientFlightVehicle::ApplyFarClip(bool on, float distance) {
    mAppliedFarClip = on ? distance : 0.0f;
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    if (engine != nullptr && !mesh.IsNull()) {
        (void)engine->SetCustomYonState(mesh, on, distance);
    }
}

void ClientFlightVehicle::UpdateShuttle(float dt) {
    ShuttleTiming& timing = *mShuttleTiming;
    OrbitalShuttleInfo& info = *mShuttleInfo;
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    Vector3d top = GetGameObject()->GetPosition();
    if (engine != nullptr && !mesh.IsNull()) {
        (void)engine->GetBonePos(mesh, 0, top);
    }
    KorvaneGame* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    // The hold: the passenger is put out once the stasis time has passed.
    if (mShuttleFlags.Test(kShuttleCameraHeld)) {
        const float t = timing.stasisTimer + dt;
        if (t >= timing.stasisTime) {
            if (player != nullptr && player->GetParent() == GetGameObject()) {
                if (game->TestStateBit(KorvaneGame::kBitOffline)) {
                    game->DismountVehicle(player->GetGuid(), false);
                } else if (KorvaneComm* comm = WorldSession()) {
                    comm->SendDismountVehicle(player->GetGuid(), 0, 0);
                }
                timing.stasisTimer = 0.0f;
            }
        } else {
            timing.stasisTimer = t;
        }
    }
    if (mShuttleFlags.Test(kShuttleClipHandling)) {
        const bool near = IsPlayerNear(kShuttleNearRange);
        float current = kShuttleFarClip;
        if (engine != nullptr) {
            uint32_t colour = 0;
            float start = 0.0f, end = 0.0f;
            (void)engine->GetFogSettings(colour, current, start, end);
        }
        if (mShuttleFlags.Test(kShuttleLiftingOff)) {
            info.elapsed += dt;
            if (near) {
                if (mShuttleFlags.Test(kShuttleCustomClip)) {
                    ApplyFarClip(true, ShuttleFarClip(top.z, current));
                } else if (top.z >= kShuttleClipLow) {
                    ApplyFarClip(true, current);
                    mShuttleFlags.Set(kShuttleCustomClip);
                }
            }
        } else if (mShuttleFlags.Test(kShuttleLanding) && near &&
                   mShuttleFlags.Test(kShuttleCustomClip)) {
            if (top.z <= kShuttleClipLow) {
                ApplyFarClip(false, 0.0f);
                mShuttleFlags.Clear(kShuttleCustomClip);
            } else {
                ApplyFarClip(true, ShuttleFarClip(top.z, current));
            }
        }
    }
    if (!mShuttleFlags.Test(kShuttlePlayerAboard)) {
        AdvanceShuttleAnimations(dt);
    }
    if (info.sequencer != nullptr) {
        info.sequencer->Update(dt);
    }
    if (game == nullptr || !game->TestStateBit(KorvaneGame::kBitOffline) || info.slot == -1) {
        return;
    }
    const int32_t step = info.slot;
    info.slot = -1;
    GameObject& shared = *GetGameObject();
    GameObjectManager* objects = shared.GetManager();
    if (step == 0) {
        SetFlightStatus(kShuttleComingDown);
        if (objects != nullptr) {
            objects->BroadcastCode(kCodeShuttleLanding);
        }
    } else if (step == 1 && objects != nullptr) {
        GameObject* pad = objects->FindNearestObject(
            shared.GetPosition(), static_cast<uint32_t>(ObjectClassId::OrbitalShuttlePad));
        if (auto* client = As<ClientOrbitalShuttlePad>(Of(pad))) {
            client->DockShuttle(&shared);
        }
    }
}

void ClientFlightVehicle::AdvanceShuttleAnimations(float dt) {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    OrbitalShuttleInfo* info = mShuttleInfo.get();
    if (mShuttleFlags.Test(kShuttlePlayerAboard)) {
        GameObject* parent = GetGameObject()->GetParent();
        if (ClientGameObject* pad = parent != nullptr ? Of(parent) : nullptr) {
            const E3DHandle padMesh = pad->GetMeshSequence(0);
            (void)engine->ProcessAnims(padMesh, dt);
            if (info != nullptr && info->animTimeOffset > 0.0f) {
                (void)engine->ProcessAnims(padMesh, info->animTimeOffset);
            }
        }
    }
    if (info != nullptr && info->animTimeOffset > 0.0f) {
        dt += info->animTimeOffset;
        info->animTimeOffset = -1.0f;
    }
    (void)engine->ProcessAnims(GetMeshSequence(0), dt);
}

void ClientFlightVehicle::GetShuttleEyePose(const ClientGameObject* occupant, Vector3d& position,
                                            std::array<int32_t, 3>& orientation) {
    ClientVehicle::GetOccupantEyePose(occupant, position, orientation);
    if (mShuttleTiming == nullptr) {
        return;
    }
    ShuttleTiming& timing = *mShuttleTiming;
    const Vector3d eye = position;
    if (!mShuttleFlags.Test(kShuttleCameraHeld)) {
        if (eye.z <= timing.holdHeight) {
            return;
        }
        timing.heldPosition = eye;
        timing.stasisTimer = 0.0f;
    }
    const Vector3d& held = timing.heldPosition;
    position = held;
    if (eye.z - held.z > FILE_LOCAL::kHoldRise) {
        const float horizontal = std::sqrt(FILE_LOCAL::HorizontalSquared(eye, held));
        orientation = {0, FILE_LOCAL::ToUnits(std::atan2(held.z - eye.z, horizontal)),
                       FILE_LOCAL::ToUnits(std::atan2(eye.y - held.y, eye.x - held.x))};
    }
    mShuttleFlags.Set(kShuttleCameraHeld);
}

void ClientFlightVehicle::StepShuttleSound(bool pending, uint32_t bit, float& delay,
                                           std::unique_ptr<SoundEmitter>& emitter, const char* key,
                                           uint32_t mode, const Vector3d& at, float dt) {
    if (!pending && emitter == nullptr) {
        return;
    }
    delay = std::max(0.0f, delay - dt);
    if (delay > 0.0f) {
        return;
    }
    if (emitter != nullptr) {
        if (!emitter->IsPlaying()) {
            emitter.reset();
            mShuttleFlags.Clear(bit);
        } else {
            emitter->Update(at);
        }
        return;
    }
    const SoundEntry& entry = GetSoundEntry(InternName(key));
    if (!FILE_LOCAL::NamesSound(entry)) {
        return;
    }
    ClientGameObjectManager* manager = GetClientManager();
    SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    emitter = sound != nullptr ? std::make_unique<SoundEmitter>(*sound)
                               : std::make_unique<SoundEmitter>();
    (void)emitter->StartExplicit(entry.name, entry.second * 0.1f, entry.second, entry.first, false,
                                 at, mode);
}

void ClientFlightVehicle::UpdateShuttleSounds(float dt) {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    if (mShuttleInfo == nullptr || engine == nullptr || mesh.IsNull()) {
        return;
    }
    Vector3d at = GetGameObject()->GetPosition();
    (void)engine->GetBonePos(mesh, 0, at);
    KorvaneGame* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const bool inside = player != nullptr && player->GetParent() == GetGameObject();
    OrbitalShuttleInfo& info = *mShuttleInfo;
    StepShuttleSound(mShuttleFlags.Test(kShuttleTakeoffSound), kShuttleTakeoffSound,
                     info.takeoffDelay, mTakeoffSound, "takeoff",
                     inside ? FILE_LOCAL::kSoundModeInside : FILE_LOCAL::kSoundModeOutside, at, dt);
    StepShuttleSound(mShuttleFlags.Test(kShuttleLandingSound), kShuttleLandingSound,
                     info.landingDelay, mLandingSound, "landing", FILE_LOCAL::kSoundModeOutside, at,
                     dt);
}

void ClientFlightVehicle::OnShuttleStatusChanged(int32_t newStatus) {
    ShuttleEffectSequencer& effects = *mShuttleInfo->sequencer;
    mStateBits.Set(kRefreshPending);
    auto trigger = [&](int32_t phase, int32_t first, int32_t last) {
        for (int32_t i = first; i <= last; ++i) {
            effects.Trigger(phase, 1u << (i + 8), 0.0f);
        }
    };
    switch (newStatus) {
        case kShuttleWarmUp: {
            mShuttleFlags.Clear(kShuttleClipHandling);
            mShuttleFlags.Clear(kShuttleCustomClip);
            ApplyFarClip(false, 0.0f);
            trigger(ShuttleEffectSequencer::kLaunch, FILE_LOCAL::kWarmUpEffect,
                    FILE_LOCAL::kWarmUpEffect);
            const SoundEntry& entry = GetSoundEntry(InternName("engine_warmup"));
            DeferredCommandQueue* queue = Queue();
            if (queue != nullptr && FILE_LOCAL::NamesSound(entry)) {
                Vector3d at = GetGameObject()->GetPosition();
                engine3d::Engine3d* engine = Engine();
                if (engine != nullptr && !GetMeshSequence(0).IsNull()) {
                    (void)engine->GetBonePos(GetMeshSequence(0), 0, at);
                }
                // A full queue drops the sound.
                (void)queue->QueueSound(SoundRequest(entry.name, 1, at, entry.second, entry.first,
                                                     FILE_LOCAL::kSoundModeOutside));
            }
            break;
        }
        case kShuttleLiftOff:
            trigger(ShuttleEffectSequencer::kLaunch, FILE_LOCAL::kLaunchEffectsFirst,
                    FILE_LOCAL::kLaunchEffectsLast);
            break;
        case kShuttleComingDown:
            trigger(ShuttleEffectSequencer::kLand, 0, FILE_LOCAL::kLandEffectsLast);
            break;
        default:
            mShuttleFlags.Clear(kShuttleClipHandling);
            ApplyFarClip(false, 0.0f);
            mShuttleFlags.Clear(kShuttleCustomClip);
            break;
    }
}

void ClientFlightVehicle::OnAnimationEvent(int32_t slot) {
    if (!IsOrbitalShuttle() || mShuttleInfo == nullptr) {
        ClientVehicle::OnAnimationEvent(slot);
        return;
    }
    if (slot == 1) {
        mShuttleFlags.Clear(kShuttleCameraHeld);
    }
    if (slot != 0 && slot != 1) {
        return;
    }
    KorvaneGame* game = Session();
    if (game != nullptr && game->TestStateBit(KorvaneGame::kBitOffline)) {
        mShuttleInfo->slot = slot;
    }
}

void ClientFlightVehicle::SetShuttleAnimTime(float seconds) {
    if (mShuttleInfo != nullptr) {
        mShuttleInfo->animTimeOffset = seconds;
    }
}

void ClientFlightVehicle::SetShuttleExtraDuration(float seconds) {
    if (mShuttleInfo != nullptr) {
        mShuttleInfo->messageTime = seconds;
    }
}

int32_t ClientFlightVehicle::GetShuttleFadeAlpha() const {
    if (mShuttleInfo == nullptr || !mShuttleFlags.Test(kShuttleLiftingOff) ||
        !mShuttleFlags.Test(kShuttleClipHandling)) {
        return -1;
    }
    const OrbitalShuttleInfo& info = *mShuttleInfo;
    if (info.elapsed < info.fadeStart) {
        return static_cast<int32_t>(GetAlpha());
    }
    const float alpha = (1.0f - (info.elapsed - info.fadeStart)) * 255.0f;
    return std::max(0, static_cast<int32_t>(std::lround(alpha)));
}

void ClientFlightVehicle::GetCenter(Vector3d& position) const {
    engine3d::Engine3d* engine = IsOrbitalShuttle() ? Engine() : nullptr;
    const E3DHandle mesh = GetMeshSequence(0);
    if (engine != nullptr && !mesh.IsNull() && engine->GetBonePos(mesh, 0, position)) {
        return;
    }
    ClientVehicle::GetCenter(position);
}

void ClientFlightVehicle::OnShuttleParentChanged(GameObject* newParent, GameObject* oldParent) {
    GameObject& shared = *GetGameObject();
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    if (newParent != nullptr) {
        const Vector3d at = newParent->GetPosition();
        shared.SetPosition(at);
        if (mShuttleTiming != nullptr) {
            mShuttleTiming->padPosition = at;
        }
        if (engine != nullptr && !mesh.IsNull()) {
            (void)engine->ProcessAnims(mesh, FILE_LOCAL::kJumpToEnd);
        }
        KorvaneGame* game = Session();
        if (game == nullptr || !game->TestStateBit(KorvaneGame::kBitOffline) ||
            shared.GetEmpire() != GameObject::kNeutralEmpire) {
            return;
        }
        if (newParent->GetEmpire() == GameObject::kNeutralEmpire) {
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
        const std::array<int32_t, 3>& angles = shared.GetOrientation();
        (void)engine->SetPos(mesh, 0, pad);
        (void)engine->SetRot(mesh, 0, angles.data(), 0);
    }
}

void ClientFlightVehicle::WatchShuttlePad(GameObject* pad) {
    GameObjectManager* objects = GetGameObject()->GetManager();
    if (objects == nullptr) {
        return;
    }
    for (uint32_t code : {uint32_t(GameObject_EmpireChanged), uint32_t(GameObject_Deleting)}) {
        if (mWatchedPad != nullptr) {
            objects->RemoveObjectObserver(this, mWatchedPad, code);
        }
        if (pad != nullptr) {
            objects->AddObjectObserver(this, pad, code);
        }
    }
    mWatchedPad = pad;
}

void ClientFlightVehicle::OnShuttlePadEmpireChanged(GameObject* pad) {
    if (pad == nullptr || pad != mWatchedPad) {
        return;
    }
    WatchShuttlePad(nullptr);
    KorvaneGame* game = Session();
    if (game != nullptr && game->TestStateBit(KorvaneGame::kBitOffline) && IsOrbitalShuttle()) {
        GetGameObject()->SetEmpire(pad->GetEmpire());
    }
}

void ClientFlightVehicle::Render(const ClientRenderContext& context) {
    const bool drawn = mProperties == nullptr ||
                       mProperties->TestFlightFlag(ClientFlightVehicleProperties::kRender);
    const bool resting = IsOrbitalShuttle() && GetFlightStateCode() == kShuttleResting &&
                         GetGameObject()->GetParent() == nullptr;
    if (!drawn || resting) {
        SetFlag(Flag::kDrawn, false);
        return;
    }
    // The lift-off fade is drawn with the mesh: the shuttle fades out over
    // the last second once its mark has passed.
    const int32_t fade = GetShuttleFadeAlpha();
    if (fade >= 0 && static_cast<uint32_t>(fade) != GetAlpha()) {
        SetAlpha(static_cast<uint32_t>(fade), 0, 0, 0, true);
    }
    ClientVehicle::Render(context);
    RenderCargoShield(context);
    // Once the fade has stopped the shuttle is opaque again.
    if (IsOrbitalShuttle() && fade < 0 && GetAlpha() < 255) {
        SetAlpha(255, 0, 0, 0, true);
    }
}
