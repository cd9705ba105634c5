/*
 * Drives the orbital shuttle's pad as a small state machine fed by broadcast codes, the frame
 * update and a timed event. A code arrives through Notify and OnShuttleStep, which starts an
 * animation, the lights and the running bits for the sounds; PlayAnimation then schedules an end
 * event, and OnAnimationEnd settles flags and lights when it fires. In offline play the pad also
 * moves the cycle on itself: the end of the raise releases the shuttle and broadcasts the door
 * closing. A separate path, from SetTimers through Update, counts down departure and then dock
 * time and passes both to the clock, the hangar lights and the progress bar. Initialize has to
 * bind the animations before a code can play one.
 */
#include "knclient/objects/buildings/ClientOrbitalShuttlePad.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {
namespace FILE_LOCAL {
// The order must match the Animation enum, because the array index serves as the animation index
// in the engine, in the event's user value and in the per-animation arrays. Each key with
// "_duration" added names the optional wanted length.
constexpr const char* kAnimationKeys[ClientOrbitalShuttlePad::kAnimationCount] = {
    "animname_raise", "animname_closedoors", "animname_opendoors", "animname_lower"};
constexpr const char* kShuttleType = "orbital_shuttle";
constexpr const char* kHangarMark = "orbital_building_";
constexpr int32_t kAlertKeyKind = 11;
constexpr const char* kAlertGroup = "shuttle";

// Returns an empty string for a null record and for a property that can't be read, so callers
// treat a missing value and an empty one alike. The clear drops whatever a failed read may have
// left in the text.
std::string RecordText(const GameObjectProperties* record, const char* key) {
    std::string text;
    if (record == nullptr || !record->GetPropertyText(InternName(key), text)) {
        text.clear();
    }
    return text;
}
}  // namespace FILE_LOCAL
}  // namespace

ClientOrbitalShuttlePad::ClientOrbitalShuttlePad(GameObject* object,
                                                 ClientGameObjectProperties* properties)
    : ClientMapObject(object, properties) {
    // The session learns that the map has a shuttle pad.
    if (SessionFace* game = Session()) {
        game->SetStateBit(SessionFace::kBitSanctuaryLoad);
    }
}

ClientOrbitalShuttlePad::~ClientOrbitalShuttlePad() {
    // The manager holds a raw observer pointer and the pending event would call back into this
    // object, so both have to be withdrawn before the pad is gone.
    Subscribe(false);
    StopSounds();
    (void)CancelTimedEvent(mPendingEnd);
}

void ClientOrbitalShuttlePad::Subscribe(bool on) {
    GameObjectManager* manager = mGameObject->GetManager();
    // The mSubscribed test makes repeated calls harmless, so the destructor may unsubscribe a pad
    // that never subscribed. Without a manager the flag stays as it was, which leaves a later call
    // free to try again.
    if (manager == nullptr || on == mSubscribed) {
        return;
    }
    for (uint32_t code = kCodeRaise; code <= kCodeLast; ++code) {
        if (on) {
            (void)manager->AddCodeObserver(this, code);
        } else {
            manager->RemoveCodeObserver(this, code);
        }
    }
    mSubscribed = on;
}

// The fallback covers a missing or empty property. Text that isn't a number becomes 0 through
// atof, not the fallback.
float ClientOrbitalShuttlePad::ReadNumber(const char* key, float fallback) const {
    const std::string text = FILE_LOCAL::RecordText(mGameObject->GetProperties(), key);
    return text.empty() ? fallback : static_cast<float>(std::atof(text.c_str()));
}

bool ClientOrbitalShuttlePad::Initialize() {
    const bool result = ClientMapObject::Initialize();
    // A pad without an animation system doesn't subscribe, so the shuttle codes don't reach it
    // through this registration, and its dock duration stays 0, which DockPercent answers with 0.
    if (!mAnimationSystem.IsNull()) {
        Subscribe(true);
        SetUpAnimations();
        ReadSounds();
        if (GameObjectManager* manager = mGameObject->GetManager()) {
            // The dock time belongs to the shuttle type's generic record, not to the pad's own
            // properties, so it is known before any shuttle has docked.
            const GameObjectProperties* shuttle =
                manager->GetGenericProperties(InternName(FILE_LOCAL::kShuttleType));
            const std::string dock = FILE_LOCAL::RecordText(shuttle, "dock_duration");
            mDockDuration = dock.empty() ? 0.0f : static_cast<float>(std::atof(dock.c_str()));
        }
    }
    InitializeEffectPackages();
    RefreshAppearance();
    return result;
}

void ClientOrbitalShuttlePad::SetUpAnimations() {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || mAnimationSystem.IsNull()) {
        return;
    }
    (void)engine->ReserveAnimIndex(mAnimationSystem, kAnimationCount, this);
    for (int32_t i = 0; i < kAnimationCount; ++i) {
        const std::string name =
            FILE_LOCAL::RecordText(mGameObject->GetProperties(), FILE_LOCAL::kAnimationKeys[i]);
        // A slot with no name, or one the engine can't bind, keeps mBound false, duration 0 and
        // speed 1. PlayAnimation later marks such an animation finished at once, so the cycle's
        // bookkeeping still holds for it.
        if (name.empty() || engine->AnimId(mAnimationSystem, i, InternName(name.c_str())) == 0) {
            continue;
        }
        mBound[i] = true;
        const float length = engine->GetAnimationDuration(mAnimationSystem, i);
        mDuration[i] = length;
        const std::string key = std::string(FILE_LOCAL::kAnimationKeys[i]) + "_duration";
        const float wanted = ReadNumber(key.c_str(), 0.0f);
        // A wanted duration replaces the animation's own length, and the speed is set so that the
        // motion fills it: a 10 second animation wanted in 20 seconds gets speed 10 / 20 = 0.5.
        // The lower bound also keeps zero and negative values out of the division.
        if (wanted > kShortestDuration) {
            mDuration[i] = wanted;
            mSpeed[i] = length / wanted;
        }
    }
}

// Empires 0, 1 and 2 pick from the table; any other value, negative ones included, gives "NE".
const char* ClientOrbitalShuttlePad::EmpireCode(int32_t empire) {
    static const char* const kCodes[] = {"AU", "OL", "ZU"};
    return empire >= 0 && empire <= 2 ? kCodes[empire] : "NE";
}

void ClientOrbitalShuttlePad::RefreshAppearance() {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    const StringRef package = InternName(EmpireCode(mGameObject->GetEmpire()));
    // The number of mesh sequences isn't asked for; the first null handle ends the walk.
    for (size_t i = 0;; ++i) {
        const E3DHandle sequence = GetMeshSequence(i);
        if (sequence.IsNull()) {
            break;
        }
        (void)engine->SetSwapPackage(sequence, package, package);
    }
}

// Without a session the answer is false, so the steps kept for offline play (docking, launching,
// detaching) don't run then.
bool ClientOrbitalShuttlePad::IsOffline() const {
    SessionFace* game = Session();
    return game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
}

// --- animations ---------------------------------------------------------------------------

bool ClientOrbitalShuttlePad::PlayAnimation(int32_t index, float start) {
    // Asking for the playing index again is refused before the cycle reset below, so a repeated
    // raise code can't clear the marks of a raise that is still running.
    if (!InRange(index) || index == mCurrentAnimation) {
        return false;
    }
    // The raise opens a new cycle. Clearing mStarted here is what lets each animation play again;
    // without it the test below would refuse every one that has already run.
    if (index == kRaise) {
        mStarted.fill(false);
        mFinished.fill(false);
    }
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || mAnimationSystem.IsNull() || mStarted[index]) {
        return false;
    }
    if (mPendingEnd != nullptr) {
        // The playing animation is run to its end before the next begins.
        (void)engine->ProcessAnims(GetMeshSequence(0), kJumpToEnd);
        (void)CancelTimedEvent(mPendingEnd);
    }
    mStarted[index] = true;
    mCurrentAnimation = index;
    mCurrentStart = start;
    // An unbound animation counts as started and finished at once. No end event is scheduled, so
    // OnAnimationEnd and its changes to flags and lights don't follow.
    if (!mBound[index]) {
        mFinished[index] = true;
        return false;
    }
    const bool triggered =
        engine->TriggerAnimation(mAnimationSystem, index, mSpeed[index], E3DHandle()) != 0;
    // The time left decides how the end is reached. With a duration of 12.5 and a start of 2.5,
    // the end event comes after 10000 milliseconds. With kJumpToEnd as the start, the same
    // animation has 12.5 - 60 = -47.5 left, so it is marked finished right away, the mesh is moved
    // on by 60 seconds and no event is scheduled.
    const float left = mDuration[index] - start;
    if (left > 0.0f) {
        if (triggered && start > 0.01f) {
            (void)engine->ProcessAnims(GetMeshSequence(0), start);
        }
        const auto delay = static_cast<uint32_t>(std::lround(left * 1000.0f));
        mPendingEnd = ScheduleTimedEvent(kEventAnimationEnd, delay, 0, 0, index);
    } else {
        mFinished[index] = true;
        if (triggered) {
            (void)engine->ProcessAnims(GetMeshSequence(0), start);
        }
    }
    return triggered;
}

bool ClientOrbitalShuttlePad::OnTimedEvent(uint32_t now, TimedEvent* event) {
    if (event == nullptr || event->type != kEventAnimationEnd) {
        return ClientMapObject::OnTimedEvent(now, event);
    }
    const int32_t index = event->userValue;
    // The event has fired, so the pointer is dropped before the end is handled. Otherwise an
    // animation started from OnAnimationEnd would try to cancel an event that is already spent.
    mPendingEnd = nullptr;
    OnAnimationEnd(index);
    return true;
}

void ClientOrbitalShuttlePad::OnAnimationEnd(int32_t index) {
    // The end comes from a timer, while the mesh moves with the frame steps in Update and may lag
    // behind. Jumping forward puts it in its final pose.
    if (index == mCurrentAnimation) {
        if (engine3d::Engine3d* engine = Engine()) {
            (void)engine->ProcessAnims(GetMeshSequence(0), kJumpToEnd);
        }
    }
    // This is cleared before the switch because the broadcast below can lead back into
    // PlayAnimation, which sets the index anew; clearing it afterwards could wipe out that new
    // value.
    mCurrentAnimation = -1;
    if (InRange(index)) {
        mFinished[index] = true;
    }
    switch (index) {
        case kRaise:
            mPadFlags = (mPadFlags & ~kRunningMask) | kClaxon;
            if (IsOffline()) {
                // The shuttle must be told before it is detached, since DetachShuttle clears
                // mDockedShuttle and TellShuttle does nothing without it.
                TellShuttle(kShuttleRaisedStep);
                DetachShuttle();
                if (GameObjectManager* manager = mGameObject->GetManager()) {
                    manager->BroadcastCode(kCodeCloseDoors);
                }
            }
            break;
        case kCloseDoors:
        case kLower:
            LightsOff(kLightFade);
            mPadFlags &= ~kRunningMask;
            break;
        case kOpenDoors:
            mPadFlags = (mPadFlags & ~kRunningMask) | kClaxon;
            break;
        default:
            break;
    }
}

void ClientOrbitalShuttlePad::SyncToState(int32_t state) {
    // The raise has to come first because it clears the started marks. State 4 therefore runs the
    // raise and then the opening doors to their ends, states 3 and 5 the raise and the closing
    // doors, and state 1 or below plays nothing.
    if (state > 1) {
        (void)PlayAnimation(kRaise, kJumpToEnd);
    }
    if (state == 3 || state == 5) {
        (void)PlayAnimation(kCloseDoors, kJumpToEnd);
    }
    if (state == 4) {
        (void)PlayAnimation(kOpenDoors, kJumpToEnd);
    }
}

// --- the shuttle --------------------------------------------------------------------------

void ClientOrbitalShuttlePad::TellShuttle(int32_t step) {
    // With no docked shuttle the step isn't recorded either, so mToldStep keeps the last step
    // given while one was docked.
    if (mDockedShuttle == nullptr) {
        return;
    }
    mToldStep = step;
    // The shuttle's status change starts its warm-up or launch effects.
    if (auto* shuttle = As<ClientFlightVehicle>(Of(mDockedShuttle))) {
        shuttle->SetFlightStatus(step);
    }
}

void ClientOrbitalShuttlePad::DockShuttle(GameObject* shuttle) {
    if (shuttle == nullptr || !IsOffline()) {
        return;
    }
    ClientGameObject* client = Of(shuttle);
    // A shuttle that already has a container or already hangs on this pad isn't added again. It is
    // still remembered as docked and the pad still lowers.
    if (client != nullptr && client->GetContainerObject() == nullptr &&
        shuttle->GetParent() != mGameObject) {
        mGameObject->AddChild(shuttle, mGameObject->GetChildCount());
    }
    mDockedShuttle = shuttle;
    (void)PlayAnimation(kLower, 0.0f);
    mPadFlags = (mPadFlags & ~kRunningMask) | kGantryMoving | kClaxon;
}

Vector3d ClientOrbitalShuttlePad::GetMountOffset() const {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle first = GetMeshSequence(0);
    if (engine == nullptr || first.IsNull() || mProperties == nullptr) {
        return Vector3d();
    }
    const int32_t bone = engine->GetBoneIndex(first, mProperties->attachBone);
    Vector3d at;
    if (bone < 0 || !engine->GetBonePos(first, bone, at)) {
        return Vector3d();
    }
    return at - mGameObject->GetPosition();
}

void ClientOrbitalShuttlePad::BeginLaunch() {
    if (mAnimationSystem.IsNull() || !IsOffline()) {
        return;
    }
    if (GameObjectManager* manager = mGameObject->GetManager()) {
        // The code goes out through the manager instead of calling PlayAnimation directly, so this
        // pad starts its raise in Notify, along the same path as the other observers of the code.
        manager->BroadcastCode(kCodeRaise);
    }
    TellShuttle(kShuttleLaunchStep);
}

void ClientOrbitalShuttlePad::DetachShuttle() {
    if (!IsOffline()) {
        return;
    }
    GameObject* shuttle = nullptr;
    // The shuttle is looked for among the children rather than taken from mDockedShuttle; the
    // first flight vehicle that has a client object is released. If there is none, the remembered
    // pointer is dropped as well.
    for (uint32_t i = 0; i < mGameObject->GetChildCount() && shuttle == nullptr; ++i) {
        GameObject* child = mGameObject->GetChildAt(i);
        if (child != nullptr && child->IsKindOf(ObjectClassId::FlightVehicle) &&
            Of(child) != nullptr) {
            shuttle = child;
        }
    }
    if (shuttle == nullptr) {
        mDockedShuttle = nullptr;
        return;
    }
    // The pad's own position and angles are the fallback. When the attach bone is found, its place
    // and turn are asked for instead, so the freed shuttle stays where the raised pad carried it.
    Vector3d position = mGameObject->GetPosition();
    int32_t angles[3] = {0, 0, 0};
    const std::array<int32_t, 3> own = mGameObject->GetOrientation();
    angles[0] = own[0], angles[1] = own[1], angles[2] = own[2];
    engine3d::Engine3d* engine = Engine();
    const E3DHandle first = GetMeshSequence(0);
    if (engine != nullptr && !first.IsNull() && mProperties != nullptr) {
        const int32_t bone = engine->GetBoneIndex(first, mProperties->attachBone);
        if (bone >= 0) {
            (void)engine->GetBonePos(first, bone, position);
            (void)engine->GetBoneRot(first, bone, angles);
        }
    }
    // The shuttle leaves the pad's children first and is then given its own position and
    // orientation, which stand for themselves once it has no parent here.
    mGameObject->RemoveChild(shuttle);
    shuttle->SetPosition(position);
    shuttle->SetOrientation(angles[0], angles[1], angles[2]);
    mDockedShuttle = nullptr;
}

// --- notifications ------------------------------------------------------------------------

void ClientOrbitalShuttlePad::Notify(GameObjectMessage* message) {
    ClientMapObject::Notify(message);
    if (message == nullptr) {
        return;
    }
    // Shuttle codes are handled before the subject test because they are broadcasts that concern
    // every listening pad. The messages below matter only when they are about this pad's own
    // object.
    if (message->mCode >= kCodeRaise && message->mCode <= kCodeLower) {
        OnShuttleStep(message->mCode);
        return;
    }
    if (message->mSubject != mGameObject) {
        return;
    }
    if (message->mCode == GameObject_ChildAdded) {
        auto* added = static_cast<GameObjectChildAddedMessage*>(message);
        GameObject* child = added->mChild;
        // This runs in online play too, so a shuttle made a child of the pad by other means is
        // also attached and remembered. The two attach bones are joined, with an empty name in
        // place of a missing record.
        if (child != nullptr && child->IsKindOf(ObjectClassId::FlightVehicle)) {
            const ClientGameObject* client = Of(child);
            AttachChildObject(
                child, mProperties != nullptr ? mProperties->attachBone : StringRef::EmptyName(),
                client != nullptr && client->GetProperties() != nullptr
                    ? client->GetProperties()->attachBone
                    : StringRef::EmptyName(),
                0);
            mDockedShuttle = child;
        }
    } else if (message->mCode == GameObject_ChildRemoved) {
        auto* removed = static_cast<GameObjectChildRemovedMessage*>(message);
        if (removed->mChild != nullptr && removed->mChild == mDockedShuttle) {
            mDockedShuttle = nullptr;
        }
    } else if (message->mCode == GameObject_ParentChanged) {
        // A building that adopts the pad shows itself afresh.
        GameObject* parent = static_cast<GameObjectParentChangedMessage*>(message)->mNewParent;
        ClientGameObject* building =
            parent != nullptr && parent->IsKindOf(ObjectClassId::Building) ? Of(parent) : nullptr;
        if (building != nullptr) {
            building->SetFlag(ClientObjectFlags::kVisible, false);
        }
    }
}

void ClientOrbitalShuttlePad::OnShuttleStep(uint32_t code) {
    const float gantryDelay = ReadNumber("sound_gantry_moving_delay", kDefaultGantryDelay);
    switch (code) {
        case kCodeRaise:
            // The configured delay is stated for normal speed and is stretched with the animation:
            // 2 seconds at speed 0.5 become 2 / 0.5 = 4.
            mGantryDelay = mSpeed[kRaise] > 0.0f ? gantryDelay / mSpeed[kRaise] : gantryDelay;
            (void)PlayAnimation(kRaise, 0.0f);
            LightsOn(kLightFade);
            mPadFlags |= kRunningMask;
            break;
        case kCodeCloseDoors:
        case kCodeOpenDoors:
            (void)PlayAnimation(code == kCodeCloseDoors ? kCloseDoors : kOpenDoors, 0.0f);
            LightsOn(kLightFade);
            // Only the running bits are replaced; bits 0 to 3 record which sounds are configured
            // and must survive. Flags of 0x7F become 0x0F and then 0x4F with the claxon.
            mPadFlags = (mPadFlags & ~kRunningMask) | kClaxon;
            break;
        case kCodeLower:
            mGantryDelay = mSpeed[kLower] > 0.0f ? gantryDelay / mSpeed[kLower] : gantryDelay;
            (void)PlayAnimation(kLower, 0.0f);
            LightsOn(kLightFade);
            mPadFlags = (mPadFlags & ~kRunningMask) | kGantryMoving | kClaxon;
            break;
        default:
            break;
    }
}

// --- lights and the hangar alert ----------------------------------------------------------

void ClientOrbitalShuttlePad::LookUpLights() {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle package = GetEffectPackage(0);
    if (engine == nullptr || package.IsNull()) {
        return;
    }
    // The effects are named from 1 while the array counts from 0, so mLights[0] belongs to
    // "lights1". A negative index marks a light to be skipped when switching.
    for (int32_t i = 0; i < kLightCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "lights%d", i + 1);
        mLights[i] = engine->GetEffectIndex(package, InternName(name));
    }
    // Clearing the bit ends the lookup that Update repeats each frame until the effect package
    // exists.
    mTimerFlags &= ~kLightsToLookUp;
}

Vector3d ClientOrbitalShuttlePad::GetLightPosition(int32_t light) const {
    if (light < 0 || light >= kLightCount) {
        return mGameObject->GetPosition();
    }
    // The offset is turned by the pad's angles before the position is added. For an unturned pad
    // at (100, 200, 10), light 4 stands at (141.86, 200, 10.5).
    const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
    Matrix rotation;
    rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
    return mGameObject->GetPosition() +
           rotation.RotateVector(
               Vector3d(kLightOffsets[light][0], kLightOffsets[light][1], kLightOffsets[light][2]));
}

void ClientOrbitalShuttlePad::LightsOn(float fade) {
    const E3DHandle package = GetEffectPackage(0);
    // The bit keeps lights that are already on from fading in again, as when the doors start to
    // move while the raise's lights still burn.
    if (package.IsNull() || (mTimerFlags & kLightsOn) != 0) {
        return;
    }
    mTimerFlags |= kLightsOn;
    engine3d::Engine3d* engine = Engine();
    // Each light stands at its place on the pad, turned with it, with no
    // turn of its own.
    const int32_t unturned[3] = {0, 0, 0};
    for (int32_t i = 0; i < kLightCount; ++i) {
        if (mLights[i] >= 0) {
            char name[16];
            std::snprintf(name, sizeof(name), "lights%d", i + 1);
            (void)FadeInEffectKey(InternName(name), fade);
            if (engine != nullptr) {
                (void)engine->SetWorldPositionAndOrientation(package, mLights[i],
                                                             GetLightPosition(i), unturned);
            }
        }
    }
}

void ClientOrbitalShuttlePad::LightsOff(float fade) {
    if ((mTimerFlags & kLightsOn) == 0) {
        return;
    }
    mTimerFlags &= ~kLightsOn;
    for (int32_t i = 0; i < kLightCount; ++i) {
        if (mLights[i] >= 0) {
            char name[16];
            std::snprintf(name, sizeof(name), "lights%d", i + 1);
            (void)FadeOutEffectKey(InternName(name), fade);
        }
    }
}

void ClientOrbitalShuttlePad::CollectHangars() {
    mHangarBuildings.clear();
    GameObjectManager* manager = mGameObject->GetManager();
    if (manager != nullptr) {
        std::vector<GameObject*> buildings;
        manager->GetObjectsOfType(static_cast<uint32_t>(ObjectClassId::Building), buildings);
        for (GameObject* building : buildings) {
            const std::string name = building->GetClassName().c_str();
            if (name.find(FILE_LOCAL::kHangarMark) != std::string::npos) {
                // The guid is kept instead of the pointer, so a building that has since been
                // removed is simply not found when the alert is switched.
                mHangarBuildings.push_back(building->GetGuid());
            }
        }
    }
    // Set even when no hangar was found: the bit tells Update that the first timer pass is over,
    // so the search isn't repeated every frame.
    mTimerFlags |= kHangarsCollected;
}

void ClientOrbitalShuttlePad::SetHangarAlert(bool on) {
    mTimerFlags = on ? (mTimerFlags | kAlertOn) : (mTimerFlags & ~kAlertOn);
    engine3d::Engine3d* engine = Engine();
    GameObjectManager* manager = mGameObject->GetManager();
    if (engine == nullptr || manager == nullptr) {
        return;
    }
    const StringRef group = InternName(FILE_LOCAL::kAlertGroup);
    // Each change takes two keys, one lighting the new colour and one putting out the other. On
    // means red, used while the departure countdown runs; off means green.
    const char* first = on ? "shuttle_red_on" : "shuttle_green_on";
    const char* second = on ? "shuttle_green_off" : "shuttle_red_off";
    for (uint16_t guid : mHangarBuildings) {
        const ClientGameObject* client = Of(manager->GetObjectsByGuid().Find(guid));
        const E3DHandle state = client != nullptr ? client->GetMapMeshState() : E3DHandle();
        if (state.IsNull()) {
            continue;
        }
        (void)engine->ToggleMeshStateKey(state, InternName(first), FILE_LOCAL::kAlertKeyKind,
                                         group);
        (void)engine->ToggleMeshStateKey(state, InternName(second), FILE_LOCAL::kAlertKeyKind,
                                         group);
    }
}

// --- timers -------------------------------------------------------------------------------

void ClientOrbitalShuttlePad::SetTimers(float departure, float dock) {
    mDepartureCountdown = departure;
    mDockCountdown = dock;
    mTimerFlags |= kTimersRunning;
}

void ClientOrbitalShuttlePad::StartCountdown(float offset) {
    // The offset is stored, not applied here; the next Update that processes animations adds it to
    // its step once. Zero or a negative value leaves any stored offset alone.
    if (offset > 0.0f) {
        mAnimTimeOffset = offset;
    }
    SyncToState(mShuttleState);
}

void ClientOrbitalShuttlePad::ClockFields(float seconds, int32_t& minutes, int32_t& remainder) {
    // Rounding comes before the split, so 89.6 seconds become 90 and show as 1 minute 30, and the
    // seconds field can't reach 60. Negative times count as 0. Minutes stop at 99 while the
    // seconds go on: 6125 gives 99 and 5.
    const long whole = std::lround(seconds > 0.0f ? seconds : 0.0f);
    minutes = static_cast<int32_t>(whole / 60 > 99 ? 99 : whole / 60);
    remainder = static_cast<int32_t>(whole % 60);
}

int32_t ClientOrbitalShuttlePad::DockPercent() const {
    if (mDockDuration <= 0.0f) {
        return 0;
    }
    // With a dock duration of 60 and 15 seconds left, this gives 100 / 60 * 15 = 25.
    return static_cast<int32_t>(std::lround(100.0f / mDockDuration * mDockCountdown));
}

void ClientOrbitalShuttlePad::UpdateTimers(float dt, bool first) {
    if (first) {
        // The hangars have to be collected before the first SetHangarAlert below, which works
        // through that list.
        CollectHangars();
    }
    int32_t minutes = 0;
    int32_t seconds = 0;
    ClockFields(mDepartureCountdown, minutes, seconds);
    if (KorvaneEngine* front = KorvaneEngine::Instance()) {
        front->SetWorldClock(minutes, seconds);
    }
    mDepartureCountdown -= dt;
    SessionFace* game = Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    if (mDepartureCountdown > 0.0f) {
        // The dock time is held at its full length until departure reaches zero, so it starts
        // falling in the very frame the countdown ends. With 0.5 seconds left, a step of 1 and a
        // dock duration of 60, departure becomes 0 and dock 59.
        mDockCountdown = mDockDuration;
        if ((mTimerFlags & kAlertOn) == 0 || first) {
            SetHangarAlert(true);
        }
        if ((mTimerFlags & kDockShown) != 0 && hud != nullptr) {
            hud->player->ShowActionProgressBar(false, 1);
        }
        return;
    }
    mDepartureCountdown = 0.0f;
    // The alert bit starts out clear, so without the first-pass case a pad whose countdown is
    // already over would not send the green lights.
    if ((mTimerFlags & kAlertOn) != 0 || first) {
        SetHangarAlert(false);
    }
    mDockCountdown -= dt;
    if (mDockCountdown < 0.0f) {
        mDockCountdown = 0.0f;
    }
    UpdateDockBar();
}

void ClientOrbitalShuttlePad::UpdateDockBar() {
    SessionFace* game = Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    // A HUD can be present only when there is a session, so this test covers the later uses of
    // game too.
    if (hud == nullptr) {
        return;
    }
    const bool over = mDockCountdown <= 0.0f;
    GameObject* player = game->GetPlayerObject();
    GameObject* seat = player != nullptr ? player->GetParent() : nullptr;
    const bool inAircraft = seat != nullptr && seat->IsKindOf(ObjectClassId::FlightVehicle);
    ClientObjectHost* host = game->GetClientObjects();
    // The aircraft test comes first because it also proves that seat isn't null before it is
    // dereferenced.
    const bool inShuttle = inAircraft && host != nullptr &&
                           host->VehicleOf(*seat).GetVehicleKind() == kFlightVehicleKindShuttle;
    if (inShuttle && !over) {
        mTimerFlags |= kDockShown;
        hud->player->ShowActionText(kDockBarLabel);
        hud->player->ShowActionProgressBar(true, 1);
        hud->player->SetActionProgressValue(DockPercent());
    } else if ((!inAircraft || over) && (mTimerFlags & kDockShown) != 0) {
        hud->player->ShowActionProgressBar(false, 1);
    }
}

bool ClientOrbitalShuttlePad::Update(float dt) {
    const bool result = ClientMapObject::Update(dt);
    if ((mTimerFlags & kLightsToLookUp) != 0 && !GetEffectPackage(0).IsNull()) {
        LookUpLights();
    }
    UpdatePadSounds(dt);
    if ((mTimerFlags & kTimersRunning) != 0) {
        // The first-pass argument is worked out before the call, because CollectHangars sets the
        // bit inside it.
        UpdateTimers(dt, (mTimerFlags & kHangarsCollected) == 0);
    }
    const ClientGameObject* docked = Of(mDockedShuttle);
    const bool shuttleHolds = docked != nullptr && docked->TestFlag(3);
    engine3d::Engine3d* engine = Engine();
    // While the docked shuttle has flag 3 set, the pad's animations aren't advanced and a stored
    // offset waits. The end event runs on its own timer and isn't held back by this.
    if (engine != nullptr && !mAnimationSystem.IsNull() && !shuttleHolds) {
        float step = dt;
        if (mAnimTimeOffset > 0.0f) {
            step += mAnimTimeOffset;
            mAnimTimeOffset = 0.0f;
        }
        (void)engine->ProcessAnims(GetMeshSequence(0), step);
    }
    return result;
}
