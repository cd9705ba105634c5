/*
 * Runs a vehicle delivery as a cycle of open, active and close animations. A vehicle added as a
 * child is attached to a bone and starts the opening; after that the end of each animation,
 * reported to OnAnimationEvent, starts the next step. The end of the close animation clears
 * mPlayed, which lets the next delivery run. The kServerCloses flag decides whether closing
 * follows by itself or waits for kActionClose. Offline, Update takes the place of that action and
 * closes once the area is clear. Timed events and per-frame work handle the mesh state and the
 * fade-in.
 */
#include "knclient/objects/buildings/ClientVehicleCreationPad.h"

#include <strings.h>

#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/ContentName.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {
namespace FILE_LOCAL {
// The client record flag of vehicles that sit on the pad's other bone.
constexpr uint32_t kUsesAltAttachBone = 3;

// Accepts "true" in any letter case or exactly "1"; everything else, an empty text included, is
// false.
bool IsTrue(const std::string& text) {
    return strcasecmp(text.c_str(), "true") == 0 || text == "1";
}
}  // namespace FILE_LOCAL
}  // namespace

ClientVehicleCreationPad::ClientVehicleCreationPad(GameObject* object,
                                                   ClientGameObjectProperties* properties)
    : ClientMapObject(object, properties) {}

// Observers and timers are released here because each would otherwise call back into a destroyed
// object.
ClientVehicleCreationPad::~ClientVehicleCreationPad() {
    if (GameObjectManager* manager = mGameObject->GetManager();
        manager != nullptr && mWatchingMap) {
        manager->RemoveCodeObserver(this, Game_MapLoaded);
    }
    SetWatchedVehicle(nullptr);
    CancelTimedEvent(mActiveEvent);
    CancelTimedEvent(mClosedEvent);
}

// A missing record, a missing key and an empty value all come back as an empty string, so callers
// need a single test.
std::string ClientVehicleCreationPad::RawText(const char* key) const {
    std::string text;
    const GameObjectProperties* record = mGameObject->GetProperties();
    if (record == nullptr || !record->GetPropertyText(InternName(key), text)) {
        text.clear();
    }
    return text;
}

// This is the session's offline bit; without a session it reads as off.
bool ClientVehicleCreationPad::IsDeveloperSwitchOn() const {
    SessionFace* game = Session();
    return game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
}

bool ClientVehicleCreationPad::Initialize() {
    // The base result is kept and returned at the end; the setup below runs whatever it is.
    const bool result = ClientMapObject::Initialize();
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !mAnimationSystem.IsNull()) {
        SetUpAnimations();
    }
    // These switches hold with or without an animation system.
    if (const std::string rate = RawText("child_fadein_rate"); !rate.empty()) {
        mFadeRate = static_cast<float>(std::atof(rate.c_str()));
    }
    // An absent key leaves the flag as it was, while a given one sets or clears it.
    if (const std::string server = RawText("server_triggers_close_anim"); !server.empty()) {
        mPadFlags =
            FILE_LOCAL::IsTrue(server) ? (mPadFlags | kServerCloses) : (mPadFlags & ~kServerCloses);
    }
    // Bones can be looked up only on a loaded mesh. If anything is missing, the indexes keep their
    // initial values, and AddVehicle tests for a bone of 0 or more before turning it.
    const E3DHandle first = GetMeshSequence(0);
    if (engine != nullptr && !first.IsNull() && mProperties != nullptr &&
        contentname::IsGiven(mProperties->attachBone)) {
        mAttachBone = engine->GetBoneIndex(first, mProperties->attachBone);
        const std::string alternative = RawText("altanimattachbonename");
        if (!alternative.empty() && alternative != "null") {
            mAltAttachBone = engine->GetBoneIndex(first, InternName(alternative.c_str()));
        }
    }
    if (FILE_LOCAL::IsTrue(RawText("requires_opening_closing_mesh_state"))) {
        mPadFlags |= kOpensMeshState;
    }
    // The pad's footprint is laid out once the map's objects stand.
    if (GameObjectManager* manager = mGameObject->GetManager();
        manager != nullptr && !mWatchingMap) {
        // The result is remembered, so that Notify and the destructor remove the observer only if
        // it was really added.
        mWatchingMap = manager->AddCodeObserver(this, Game_MapLoaded);
    }
    return result;
}

void ClientVehicleCreationPad::SetUpAnimations() {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || mAnimationSystem.IsNull()) {
        return;
    }
    (void)engine->ReserveAnimIndex(mAnimationSystem, 3, this);
    // Binds the animation named by a property to a slot. The duration is written only when the
    // engine knows the animation; otherwise it keeps its old value and the result is false.
    const auto bind = [&](int32_t slot, const char* key, float& duration) {
        const std::string name = RawText(key);
        if (!name.empty() &&
            engine->AnimId(mAnimationSystem, slot, InternName(name.c_str())) != 0) {
            duration = engine->GetAnimationDuration(mAnimationSystem, slot);
            return true;
        }
        return false;
    };
    (void)bind(kOpen, "animname_open", mOpenDuration);
    (void)bind(kClose, "animname_close", mCloseDuration);
    if (bind(kActive, "activeanim_name", mActiveDuration)) {
        const std::string length = RawText("activeanim_length");
        // mActiveDuration is the animation's natural length and mActiveLength the time it should
        // take. Without an explicit length both are equal and the phase plays at normal speed.
        mActiveLength =
            length.empty() ? mActiveDuration : static_cast<float>(std::atof(length.c_str()));
        // An animation this short counts as no active phase. OnAnimationEvent decides by the sign
        // of mActiveDuration, so the marker goes into both fields.
        if (mActiveDuration <= kShortestActive) {
            mActiveDuration = mActiveLength = kNoActivePhase;
        }
    }
    if (const std::string effect = RawText("active_effect"); !effect.empty()) {
        mActiveEffect = InternName(effect.c_str());
    }
}

// --- the delivery ------------------------------------------------------------------------------

void ClientVehicleCreationPad::SetWatchedVehicle(GameObject* vehicle) {
    // Returning early for the same vehicle keeps a single observer on it, matching the single
    // removal below.
    if (vehicle == watchedVehicle) {
        return;
    }
    if (watchedVehicle != nullptr) {
        watchedVehicle->RemoveObserver(this, GameObject_Deleting);
    }
    // The old observer is removed before the pointer changes, as afterwards there would be no way
    // to reach that vehicle.
    watchedVehicle = vehicle;
    if (watchedVehicle != nullptr) {
        (void)watchedVehicle->AddObserver(this, GameObject_Deleting);
    }
}

// Tells observers of this object first, then observers of the code. The message lives on the stack
// and is valid only during these two calls.
void ClientVehicleCreationPad::NotifyPadObservers(uint32_t code) {
    GameObjectManager* manager = mGameObject->GetManager();
    if (manager == nullptr) {
        return;
    }
    GameObjectMessage message(code, mGameObject);
    manager->NotifyObjectObservers(&message);
    manager->NotifyCodeObservers(&message);
}

// Starts a slot at most once per cycle and returns true only if the engine really started it.
// Callers use the result to decide whether to announce the door.
bool ClientVehicleCreationPad::PlayAnimationOnce(int32_t index, float startTime, float speed) {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || mAnimationSystem.IsNull() || index < 0 || index > 2 ||
        mPlayed[index]) {
        return false;
    }
    // Marked before the engine is asked, so a refused animation also counts as played and is not
    // tried again in this cycle.
    mPlayed[index] = true;
    const bool started = engine->TriggerAnimation(mAnimationSystem, index, speed, E3DHandle()) != 0;
    if (started && startTime > 0.01f) {
        (void)engine->ProcessAnims(GetMeshSequence(0), startTime);
    }
    if (index == kOpen) {
        // The bay's sound plays even when the engine refused the animation.
        if (DeferredCommandQueue* queue = Queue()) {
            (void)queue->QueueSound(SoundRequest(InternName(kActivateSound), 1,
                                                 mGameObject->GetPosition(), kActivateSoundRange,
                                                 1.0f, kActivateSoundFlags));
        }
    }
    return started;
}

void ClientVehicleCreationPad::PlayClose() {
    auto* pad = As<VehicleCreationPad>(mGameObject);
    // The animation is scaled to fit the pad's close time: a 3 s animation with a close time of 2
    // s plays at speed 1.5. Without a close time it plays at normal speed and the closed event is
    // scheduled with no delay.
    const float closeTime = pad != nullptr ? pad->GetCloseDuration() : 0.0f;
    const float speed = closeTime > 0.0f ? mCloseDuration / closeTime : 1.0f;
    if (PlayAnimationOnce(kClose, 0.0f, speed)) {
        NotifyPadObservers(Door_Closed);
    }
    // The closed event is scheduled even if no animation started. Any earlier one is cancelled
    // first, so only one is pending.
    CancelTimedEvent(mClosedEvent);
    mClosedEvent =
        ScheduleTimedEvent(kEventClosed, static_cast<uint32_t>(closeTime * 1000.0f), 0, 0, 0);
}

// The vehicle must not be null; Notify checks that before calling. A vehicle without a client
// object still opens the pad but is neither attached nor faded.
void ClientVehicleCreationPad::AddVehicle(GameObject* vehicle, uint32_t slot) {
    engine3d::Engine3d* engine = Engine();
    ClientGameObject* client = Of(vehicle);
    mChildSlot = slot;
    // Taken before the vehicle is attached, so that Notify can give it this orientation back when
    // it leaves.
    mVehicleOrientation = vehicle->GetOrientation();
    const ClientGameObjectProperties* vehicleRecord =
        client != nullptr ? client->GetProperties() : nullptr;
    const std::string alternative = RawText("altanimattachbonename");
    // The other bone is used only if the vehicle's record asks for it and the pad names one. Index
    // and name are then chosen by the same condition, so that the bone levelled is the bone
    // attached to.
    const bool useAlternative = vehicleRecord != nullptr &&
                                vehicleRecord->TestClientFlag(FILE_LOCAL::kUsesAltAttachBone) &&
                                !alternative.empty() && alternative != "null";
    const int32_t bone = useAlternative ? mAltAttachBone : mAttachBone;
    const StringRef boneName = useAlternative ? InternName(alternative.c_str())
                                              : (mProperties != nullptr ? mProperties->attachBone
                                                                        : StringRef::EmptyName());
    const E3DHandle first = GetMeshSequence(0);
    if (engine != nullptr && !first.IsNull() && bone >= 0) {
        // The vehicle sits level on the bone, whatever the bone's pitch and roll.
        int32_t rotation[3] = {0, 0, 0};
        // Only the first two angles are cleared and the third is kept: {10, 5, 90} becomes {0, 0,
        // 90}. A bone already level is left alone.
        if (engine->GetBoneRot(first, bone, rotation) && (rotation[0] != 0 || rotation[1] != 0)) {
            rotation[0] = rotation[1] = 0;
            (void)engine->SetRot(first, bone, rotation, 1);
        }
    }
    if (client != nullptr) {
        AttachChildObject(
            vehicle, boneName,
            vehicleRecord != nullptr ? vehicleRecord->attachBone : StringRef::EmptyName(), 0);
    }
    auto* pad = As<VehicleCreationPad>(mGameObject);
    const float openTime = pad != nullptr ? pad->GetOpenDuration() : 0.0f;
    // Speed is worked out as for closing: a 4 s animation with an open time of 2 s plays at speed
    // 2.
    if (PlayAnimationOnce(kOpen, 0.0f, openTime > 0.0f ? mOpenDuration / openTime : 1.0f)) {
        if ((mPadFlags & kOpensMeshState) != 0 && engine != nullptr && !MeshState().IsNull()) {
            (void)engine->OpenMeshState(MeshState(), 0);
        }
        NotifyPadObservers(Door_Opened);
    }
    // Only offline does the pad need to follow the vehicle itself, to know when it may close.
    if (IsDeveloperSwitchOn()) {
        SetWatchedVehicle(vehicle);
    }
    if (contentname::IsGiven(mActiveEffect) && client != nullptr) {
        // Invisible until the active phase fades it in.
        mPadFlags &= ~kFading;
        // Progress starts at 0 with kFading off, so Update leaves the vehicle hidden until
        // OnAnimationEvent sets the flag.
        mFadeProgress = 0.0f;
        client->SetAlphaScale(0.0f);
    }
}

void ClientVehicleCreationPad::Notify(GameObjectMessage* message) {
    ClientMapObject::Notify(message);
    if (message == nullptr) {
        return;
    }
    // Handled before the subject tests, because this message concerns the whole map and not the
    // pad. It is needed once, so the observer is removed at once.
    if (message->mCode == Game_MapLoaded) {
        if (mWatchingMap) {
            mGameObject->GetManager()->RemoveCodeObserver(this, Game_MapLoaded);
            mWatchingMap = false;
        }
        if (auto* pad = As<VehicleCreationPad>(mGameObject)) {
            pad->BuildKillBox();
        }
        return;
    }
    // The null test matters: with no vehicle watched, a message without a subject would otherwise
    // match here.
    if (message->mSubject == watchedVehicle && watchedVehicle != nullptr) {
        if (message->mCode == GameObject_Deleting) {
            // The pointer must be dropped before the vehicle is gone, or IsAreaClear would go on
            // reporting the pad as blocked.
            SetWatchedVehicle(nullptr);
        }
        return;
    }
    if (message->mSubject != mGameObject) {
        return;
    }
    if (message->mCode == GameObject_ChildAdded) {
        const auto* added = static_cast<const GameObjectChildAddedMessage*>(message);
        // The message carries only a slot, so the child is fetched from it. Children that are not
        // vehicles do not open the pad.
        GameObject* child = mGameObject->GetChildAt(added->mSlot);
        if (child != nullptr && child->IsKindOf(ObjectClassId::Vehicle)) {
            AddVehicle(child, added->mSlot);
        }
    } else if (message->mCode == GameObject_ChildRemoved) {
        const auto* removed = static_cast<const GameObjectChildRemovedMessage*>(message);
        GameObject* child = removed->mChild;
        ClientGameObject* client = Of(child);
        if (client != nullptr && client->GetMeshSequenceCount() > 0) {
            // Undoes what the delivery did to the vehicle: the saved orientation goes back to both
            // the object and its mesh.
            child->SetOrientation(mVehicleOrientation[0], mVehicleOrientation[1],
                                  mVehicleOrientation[2]);
            if (engine3d::Engine3d* engine = Engine()) {
                (void)engine->SetRot(client->GetMeshSequence(0), 0, mVehicleOrientation.data(), 1);
            }
            // A vehicle that leaves before its fade has ended would otherwise stay partly or
            // wholly invisible.
            client->SetAlphaScale(1.0f);
            mPadFlags &= ~kFading;
            mFadeProgress = 1.0f;
        }
    }
}

bool ClientVehicleCreationPad::HandleAction(uint32_t code) {
    if (code != kActionClose) {
        return ClientMapObject::HandleAction(code);
    }
    // The action counts as handled either way. Without kServerCloses the pad starts its own
    // closing, so the action has nothing to do.
    if ((mPadFlags & kServerCloses) != 0) {
        PlayClose();
    }
    return true;
}

void ClientVehicleCreationPad::OnAnimationEvent(int32_t index) {
    if (index == kClose) {
        // The end of closing completes the cycle and makes all three animations playable again.
        mPlayed = {false, false, false};
        return;
    }
    // Opening leads into the active phase if there is one, and the return keeps the close from
    // starting yet. The end of the active animation comes back here with kActive and falls through
    // to the closing step.
    if (index == kOpen && mActiveDuration >= 0.0f) {
        engine3d::Engine3d* engine = Engine();
        if (contentname::IsGiven(mActiveEffect) && engine != nullptr) {
            const Vector3d zero;
            const int32_t angles[3] = {0, 0, 0};
            (void)engine->CreateEffect(mActiveEffect, &zero, angles, GetMeshSequence(0), 0, 1);
            mPadFlags |= kFading;
        }
        // A natural duration of 6 s and a wanted length of 3 s give speed 2, and the event below
        // then fires after 3000 ms.
        const float speed = mActiveLength > 0.0f ? mActiveDuration / mActiveLength : 1.0f;
        (void)PlayAnimationOnce(kActive, 0.0f, speed);
        CancelTimedEvent(mActiveEvent);
        mActiveEvent = ScheduleTimedEvent(kEventActiveDone,
                                          static_cast<uint32_t>(mActiveLength * 1000.0f), 0, 0, 0);
        return;
    }
    if (index != kOpen && index != kActive) {
        return;
    }
    // Without kServerCloses the pad closes right away. With it, online play waits for
    // kActionClose.
    if ((mPadFlags & kServerCloses) == 0) {
        PlayClose();
    } else if (IsDeveloperSwitchOn() && watchedVehicle != nullptr) {
        // Offline nobody sends the close: the pad closes itself once clear.
        SetWatchedVehicle(nullptr);
        // Clearing the flag arms the countdown in Update. The vehicle is released first, as
        // IsAreaClear stays false while one is watched.
        mPadFlags &= ~kCloseDone;
        mCloseCountdown = kCloseWait;
    }
}

bool ClientVehicleCreationPad::OnTimedEvent(uint32_t now, TimedEvent* event) {
    switch (event->type) {
        case kEventClosed:
            mClosedEvent = nullptr;
            // The mesh state opened in AddVehicle is closed only now, when the closing time is
            // over, and not when the animation starts.
            if ((mPadFlags & kOpensMeshState) != 0 && !MeshState().IsNull()) {
                if (engine3d::Engine3d* engine = Engine()) {
                    (void)engine->CloseMeshState(MeshState(), 0);
                }
            }
            return true;
        case kEventActiveDone:
            // The active phase's end is reported by its animation.
            mActiveEvent = nullptr;
            return true;
        default:
            return ClientMapObject::OnTimedEvent(now, event);
    }
}

bool ClientVehicleCreationPad::Update(float dt) {
    const bool result = ClientMapObject::Update(dt);
    const bool drawnThisFrame =
        mFlags.Test(Flag::kDrawn) && (mFlags.Test(Flag::kVisible) || mFlags.Test(7));
    // The cycle depends on animations reaching their end, so they are advanced here in frames that
    // do not draw the pad.
    if (!drawnThisFrame) {
        AdvanceAnimation(dt);
    }
    if ((mPadFlags & kFading) != 0) {
        ClientGameObject* child = Of(mGameObject->GetChildAt(mChildSlot));
        if (child != nullptr) {
            // The rate is a share per second: at 0.5 the fade takes about 2 s. If the slot holds
            // no client object, progress waits.
            mFadeProgress += dt * mFadeRate;
            if (mFadeProgress >= 1.0f) {
                mFadeProgress = 1.0f;
                mPadFlags &= ~kFading;
            }
            child->SetAlphaScale(mFadeProgress);
        }
    }
    // Runs only offline and until kCloseDone is set, so one delivery gives one close.
    if (IsDeveloperSwitchOn() && (mPadFlags & kCloseDone) == 0) {
        mCloseCountdown -= dt;
        if (mCloseCountdown <= 0.0f) {
            mCloseCountdown = 0.0f;
            if (IsAreaClear()) {
                mPadFlags |= kCloseDone;
                PlayClose();
            } else {
                // Something is still in the way, so the full wait starts again before the next
                // check. This also spares a search in every frame.
                mCloseCountdown = kCloseWait;
            }
        }
    }
    if ((ClientSettings::Get().optionFlags & kDebugAreaBit) != 0) {
        UpdateDebugArea(dt);
    } else {
        mPadFlags &= ~kDebugShown;
    }
    return result;
}

bool ClientVehicleCreationPad::IsAreaClear() const {
    // A watched vehicle blocks the pad wherever it is, so no search is needed.
    if (watchedVehicle != nullptr) {
        return false;
    }
    ClientGameObjectManager* manager = GetClientManager();
    // With no manager to search, the area counts as clear and the close is not held up.
    if (manager == nullptr) {
        return true;
    }
    std::vector<ClientGameObject*> found;
    (void)manager->FindObjectsInRadius(mGameObject->GetPosition(), kClearRadius, found,
                                       kBlockingTypeMask);
    return found.empty();
}
