// Which nearby objects the player sees, how well he has identified them,
// and the enemies he reports to his squad and through his targeting implant.
#include <algorithm>
#include <unordered_set>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/parts/GameMessageReceiver.h"
#include "knclient/game/parts/KorvaneGameDetection.h"
#include "knclient/game/parts/KorvaneGameFire.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/ViewForward.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/TargetingImplantRequest.h"
#include "knclient/world/HorizontalDistance.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

// The classes scanned, in scan order; the Zure module only in offline play.
constexpr uint32_t kScannedClasses[] = {7, 80, 29, 40, 32, 52, 8, 66, 65};
constexpr uint32_t kZureModuleClass = 77;
constexpr uint32_t kMotionSensorClass = 52;
constexpr uint32_t kAvatarBotClass = 8;
constexpr uint32_t kShieldGeneratorClass = 66;
constexpr uint32_t kSensorShieldClass = 65;
// A vehicle of this kind stays visible inside a container.
constexpr int32_t kVisibleCarriedVehicleKind = kVehicleMannedTurret;
// State flag of objects only their own side's privileged players see.
constexpr uint32_t kFlagPrivileged = 28;
// Heights are added to an object's position: the aim cone test centres its sphere 0.8 above it,
// and the sight trace aims 1.6 above it, or 1.6 * 0.65 = 1.04 for a crouched avatar.
constexpr float kTargetCentreHeight = 0.8f;
constexpr float kTargetSightHeight = 1.6f;
constexpr float kCrouchFactor = 0.65f;
constexpr uint32_t kLineOfSightMask = 15;
constexpr float kReportPeriod = 1.0f;
constexpr int32_t kDetectionKindEyes = 2;
// The entry of an implant record's effect data that gives its range.
constexpr uint32_t kImplantRangeIndex = 0;

}  // namespace FILE_LOCAL
}  // namespace

// The slot may be used only when the result is not null; callers start it at 0 and pass it on
// together with the avatar.
Avatar* KorvaneGameDetection::FindActivePlayerImplant(int32_t type, uint32_t& slot) const {
    auto* avatar = mGame.PlayerAvatar();
    return avatar != nullptr && avatar->FindActiveImplant(type, slot) ? avatar : nullptr;
}

bool KorvaneGameDetection::HasTargetingImplant() const {
    uint32_t slot = 0;
    return FindActivePlayerImplant(kTargetingImplantType, slot) != nullptr;
}

// Looks up the amplifier for a single object. A caller with many objects, such as ClearDetection,
// does the lookup once and calls the other overload directly.
void KorvaneGameDetection::RefreshDetection(GameObject& object, uint32_t value) {
    if (mGame.GetClientObjects() == nullptr) {
        return;
    }
    uint32_t slot = 0;
    const Avatar* avatar = FindActivePlayerImplant(kAudioAmplifierImplantType, slot);
    RefreshDetection(object, value, avatar, slot);
}

// Needs the client objects to exist, as it uses them without a test. A null avatar means no active
// amplifier, and then the slot is ignored and nothing is heard.
void KorvaneGameDetection::RefreshDetection(GameObject& object, uint32_t value,
                                            const Avatar* avatar, uint32_t slot) {
    bool heard = false;
    if (avatar != nullptr && object.GetEmpire() != avatar->GetEmpire()) {
        const float range =
            avatar->GetImplants()->GetImplantValue(slot, FILE_LOCAL::kImplantRangeIndex);
        const Vector3d delta = object.GetPosition() - avatar->GetPosition();
        // Squared lengths avoid a root, and the edge of the range counts as heard. With range 30
        // and an object 18 and 24 away along two axes, 324 + 576 = 900 is just within 900. Height
        // counts here, unlike in the scan's horizontal distance.
        heard = delta.Dot(delta) <= range * range;
    }
    mGame.GetClientObjects()->ObjectOf(object).RefreshDetectionMark(value, heard);
}

// The result points into mDetection, so it must not be kept across ClearDetection. Null means that
// the object has no record.
const KorvaneGameDetection::DetectionState* KorvaneGameDetection::GetDetectionState(
    const GameObject* object) const {
    auto found = mDetection.find(object);
    return found != mDetection.end() ? &found->second : nullptr;
}

// The guid alone does not decide: the entry must also hold this very object, so another object
// stored under the same guid does not count as detected.
bool KorvaneGameDetection::IsDetected(const GameObject* object) const {
    return object != nullptr && mDetectedObjects.count(object->GetGuid()) != 0 &&
           mDetectedObjects.at(object->GetGuid()) == object;
}

bool KorvaneGameDetection::IsInSightList(const GameObject* object) const {
    return std::find(mSightList.begin(), mSightList.end(), object) != mSightList.end();
}

// Appends without emptying the output. An object that is both detected and in the sight list comes
// out twice.
void KorvaneGameDetection::GetDetectedObjects(std::vector<GameObject*>& out) const {
    for (const auto& [guid, object] : mDetectedObjects) {
        out.push_back(object);
    }
    out.insert(out.end(), mSightList.begin(), mSightList.end());
}

// Clears the sight flags even when the object is not listed. True means it was listed until now,
// which lets DetectEnemy tell the targeting implant of a loss just once.
bool KorvaneGameDetection::RemoveFromSightList(GameObject* object) {
    auto state = mDetection.find(object);
    if (state != mDetection.end()) {
        state->second.flags &= ~(DetectionState::kInSightRange | DetectionState::kLineOfSight);
    }
    auto found = std::find(mSightList.begin(), mSightList.end(), object);
    if (found == mSightList.end()) {
        return false;
    }
    mSightList.erase(found);
    // Both sets share one deletion watch, so it ends only when the object is in neither. Dropping
    // it earlier would leave a pointer in mDetectedObjects with no notice of the object's
    // deletion.
    if (mGame.GetObjectManager() != nullptr && !IsDetected(object)) {
        mGame.GetObjectManager()->RemoveObjectObserver(&mObserver, object, GameObject_Deleting);
    }
    return true;
}

// Takes the object out of the detected set but keeps its record, with its level and sight flags.
// The sight list is left alone, so a full removal also needs RemoveFromSightList.
void KorvaneGameDetection::Undetect(GameObject* object) {
    auto state = mDetection.find(object);
    if (state != mDetection.end()) {
        state->second.detected = false;
    }
    auto found = mDetectedObjects.find(object->GetGuid());
    if (found != mDetectedObjects.end() && found->second == object) {
        mDetectedObjects.erase(found);
        if (mGame.GetObjectManager() != nullptr && !IsInSightList(object)) {
            mGame.GetObjectManager()->RemoveObjectObserver(&mObserver, object, GameObject_Deleting);
        }
    }
}

// The objects are copied out first, because the loop still needs them after the containers are
// emptied. Each one then loses its watch and has its mark refreshed with value 0.
void KorvaneGameDetection::ClearDetection() {
    std::vector<GameObject*> all;
    GetDetectedObjects(all);
    mDetectedObjects.clear();
    mSightList.clear();
    mDetection.clear();
    uint32_t slot = 0;
    const Avatar* amplifier = mGame.GetClientObjects() != nullptr
                                  ? FindActivePlayerImplant(kAudioAmplifierImplantType, slot)
                                  : nullptr;
    // An object both detected and in sight holds one watch and is told once.
    std::unordered_set<const GameObject*> told;
    told.reserve(all.size());
    for (GameObject* object : all) {
        if (!told.insert(object).second) {
            continue;
        }
        if (mGame.GetObjectManager() != nullptr) {
            mGame.GetObjectManager()->RemoveObjectObserver(&mObserver, object, GameObject_Deleting);
        }
        if (mGame.GetClientObjects() != nullptr) {
            RefreshDetection(*object, 0, amplifier, slot);
        }
    }
}

// Tests whether the aim segment, from the eye to eye + aim, passes through a sphere around the
// object. The sphere grows with distance, which makes far targets easier to pick. The length of
// aim matters: it is the reach of the test.
bool KorvaneGameDetection::IsInAimCone(const GameObject& object, const Vector3d& aim,
                                       const Vector3d& eye, float d2, bool friendly) {
    // The factor is 1 up to the near limit and grows linearly in squared distance to 4 at the far
    // limit. Halfway between the two squared limits it is 2.5, so a radius of 1 counts as 2.5. It
    // is not capped beyond the far limit.
    float k = 1.0f;
    if (friendly && d2 > kFriendNear2) {
        k = 1.0f + 3.0f * (d2 - kFriendNear2) / (kFriendFar2 - kFriendNear2);
    } else if (!friendly && d2 > kEnemyNear2) {
        k = 1.0f + 3.0f * (d2 - kEnemyNear2) / (kEnemyFar2 - kEnemyNear2);
    }
    const Vector3d centre =
        object.GetPosition() + Vector3d(0.0f, 0.0f, FILE_LOCAL::kTargetCentreHeight);
    const Vector3d v = eye - centre;
    const float radius = object.GetRadius() * k;
    // Points on the segment are eye + t * aim, which gives e*t*t + 2*b*t + c = 0 at the sphere's
    // surface. A negative c means the eye is already inside the sphere.
    const float c = v.Dot(v) - radius * radius;
    if (c < 0.0f) {
        return true;
    }
    const float b = v.Dot(aim);
    // The aim points away from the centre or square to it, so an eye outside the sphere cannot hit
    // it. Past this test b is negative, so aim is not zero and the division by e below is defined.
    if (b >= 0.0f) {
        return false;
    }
    const float e = aim.Dot(aim);
    // The nearest point lies at or beyond the segment's end and that end is outside the sphere.
    // With aim 100 long, radius 2 and the centre 110 straight ahead, e + b = -1000 and c + e + 2b
    // = 96, so it is a miss.
    if (e + b <= 0.0f && c + e + 2.0f * b >= 0.0f) {
        return false;
    }
    // Compares the squared radius with the line's squared distance from the centre. With aim 100
    // long, radius 2 and the centre 10 ahead, b*b/e - c = 100 - 96 = 4, a hit; moved 3 sideways it
    // is 100 - 105, a miss. Merely touching the sphere is a miss.
    return b * b / e - c > 0.0f;
}

// Answers from the stored flag unless it is this object's turn for a fresh test. The flag thus
// carries the last answer over the frames in between.
bool KorvaneGameDetection::CheckLineOfSight(GameObject& object, DetectionState& state, float d2,
                                            const Vector3d& aim, const Vector3d& eye) {
    // The squared range is worked out once and then reused. Without game properties it comes from
    // a default-constructed GameProperties.
    if (!mIdentificationRange2.has_value()) {
        const GameProperties* properties = mGame.GetGameProperties();
        const float range = properties != nullptr ? properties->enemyIdentificationRange
                                                  : GameProperties().enemyIdentificationRange;
        mIdentificationRange2 = range * range;
    }
    GameObject* avatar = mGame.GetPlayerAvatar();
    bool visible = (state.flags & DetectionState::kLineOfSight) != 0;
    if (avatar == nullptr) {
        return false;
    }
    // One cast a frame, for the object at the head of the sight list (and
    // the inspected object while it is seen).
    if (&object == mGame.GetInspectedObject()) {
        // A seen inspected object is tested again even when the frame's cast is spent, and its
        // test spends the cast for objects scanned after it.
        if (!visible) {
            return false;
        }
    } else if (mSightCastThisFrame || mSightList.empty() || mSightList.front() != &object) {
        return visible;
    }
    const Vector3d delta = object.GetPosition() - eye;
    // The cheap tests come before the trace. Beyond the identification range an enemy must also
    // lie in the aim cone. A refusal here still uses up the object's turn.
    if (delta.Dot(delta) > kTraceRange2) {
        visible = false;
    } else if (d2 > *mIdentificationRange2 && !IsInAimCone(object, aim, eye, d2, false)) {
        visible = false;
    } else if (MyThunk* engine = mGame.GetObjectManager() != nullptr
                                     ? mGame.GetObjectManager()->GetEngine()
                                     : nullptr;
               engine != nullptr) {
        const float height = object.IsKindOf(ObjectClassId::Avatar) &&
                                     static_cast<Avatar&>(object).TestAvatarFlag(Avatar::kCrouched)
                                 ? FILE_LOCAL::kTargetSightHeight * FILE_LOCAL::kCrouchFactor
                                 : FILE_LOCAL::kTargetSightHeight;
        const Vector3d target = object.GetPosition() + Vector3d(0.0f, 0.0f, height);
        RayTraceHit hit;
        if (engine->RayTrace(eye, target, mGame.GetPlayerObject()->GetGuid(),
                             FILE_LOCAL::kLineOfSightMask, nullptr, hit)) {
            // Whatever the ray meets first must be the object itself; anything in front of it
            // hides it. When RayTrace returns false, or there is no engine, the earlier answer
            // stays.
            visible = hit.HasObject() && hit.objectId == object.GetGuid();
        }
    }
    state.flags = visible ? state.flags | DetectionState::kLineOfSight
                          : state.flags & ~DetectionState::kLineOfSight;
    mSightCastThisFrame = true;
    // Moving the tested object to the back gives the next one its turn: A, B, C becomes B, C, A.
    // Without this the head would take the cast in every frame and the others would keep old
    // answers.
    auto found = std::find(mSightList.begin(), mSightList.end(), &object);
    if (found != mSightList.end()) {
        mSightList.erase(found);
        mSightList.push_back(&object);
    }
    return visible;
}

// Near friends are visible in any direction and gain level. Between the near and far limits they
// are visible only in the aim cone, and their level drains. Otherwise they are hidden and start
// again from 0.
KorvaneGameDetection::DetectStatus KorvaneGameDetection::DetectFriend(GameObject& object,
                                                                      DetectionState& state,
                                                                      float dt, float d2,
                                                                      const Vector3d& aim,
                                                                      const Vector3d& eye) {
    const bool inCone = IsInAimCone(object, aim, eye, d2, true);
    if (d2 < kFriendNear2) {
        state.rate = 0.1f;
        // The level counts time until it passes the rate, then jumps to full. With frames of 0.03
        // it goes 0.03, 0.06, 0.09, and the fourth frame's 0.12 exceeds 0.1.
        state.level += dt;
        // Friends close by are identified after a tenth of a second.
        if (state.level > kFullDetection || state.level > state.rate) {
            state.level = kFullDetection;
        }
        return DetectStatus::kVisible;
    }
    if (d2 < kFriendFar2 && inCone) {
        state.level -= dt;
        return DetectStatus::kVisible;
    }
    state.level = 0.0f;
    return DetectStatus::kHidden;
}

// Enemy avatars go through the sight list and its rationed traces, and their status stays
// kUnchanged unless they are cloaked, so this method never asks for them to join the detected set.
// Other enemies become visible by distance alone and use the aim cone for their level.
KorvaneGameDetection::DetectStatus KorvaneGameDetection::DetectEnemy(
    GameObject& object, DetectionState& state, float dt, float d2, const Vector3d& aim,
    const Vector3d& eye, TargetingImplantRequest& implant) {
    const bool targeting = HasTargetingImplant();
    const float far = targeting ? kEnemyFarTargeting2 : kEnemyFar2;
    if (object.IsCloaked()) {
        // A cloaked enemy loses its progress and its place in the sight list, and the kHidden
        // status makes UpdateDetection remove it from the detected set as well.
        state.level = 0.0f;
        RemoveFromSightList(&object);
        return DetectStatus::kHidden;
    }
    DetectStatus status = DetectStatus::kUnchanged;
    bool visible = false;
    const bool avatar = object.IsKindOf(ObjectClassId::Avatar);
    if (avatar) {
        if (d2 < far) {
            state.flags |= DetectionState::kInSightRange;
            if (!IsInSightList(&object)) {
                mSightList.push_back(&object);
                // An answer left from an earlier stay in the list must not count, so the object is
                // unseen until its own turn comes.
                state.flags &= ~DetectionState::kLineOfSight;
                // One watch while the object is in either set.
                if (mGame.GetObjectManager() != nullptr && !IsDetected(&object)) {
                    mGame.GetObjectManager()->AddObjectObserver(&mObserver, &object,
                                                                GameObject_Deleting);
                }
                // Sent on entering the list, not in each frame; the removal below reports the loss
                // in the same way. There the removal is tested before the implant, so that objects
                // leave the list without an implant too.
                if (targeting) {
                    (void)implant.AddTarget(object.GetGuid(), true);
                }
            }
            visible = CheckLineOfSight(object, state, d2, aim, eye);
        } else if (RemoveFromSightList(&object) && targeting) {
            (void)implant.AddTarget(object.GetGuid(), false);
        }
    } else {
        // Objects other than avatars get no trace: being near is enough, and farther out they must
        // lie in the aim cone.
        visible = d2 <= kEnemyNear2 || IsInAimCone(object, aim, eye, d2, false);
    }
    if (d2 < far) {
        if (!avatar) {
            status = DetectStatus::kVisible;
        }
        // Time in view needed for full detection: 0.25 up to the near limit, then linear in
        // squared distance to 2.0 at the far limit. Halfway it is 0.25 + 1.75 * 0.5 = 1.125.
        const float rate =
            d2 <= kEnemyNear2 ? 0.25f : 0.25f + 1.75f * (d2 - kEnemyNear2) / (far - kEnemyNear2);
        state.rate = rate;
        if (visible) {
            state.level += dt;
            if (state.level > kFullDetection || state.level > rate) {
                state.level = kFullDetection;
            }
        } else {
            // Progress drains at the speed it was gained while the object is out of view. It may
            // fall below 0 here; UpdateDetection brings it back to 0.
            state.level -= dt;
        }
    } else {
        // Beyond the far limit progress is lost for all, but only vehicles and these three classes
        // are hidden at once. The rest keep kUnchanged, so a detected one stays in the set until
        // something else removes it.
        const uint32_t type = object.GetTypeId();
        if (object.IsKindOf(ObjectClassId::Vehicle) || type == FILE_LOCAL::kMotionSensorClass ||
            type == FILE_LOCAL::kShieldGeneratorClass || type == FILE_LOCAL::kSensorShieldClass) {
            status = DetectStatus::kHidden;
        }
        state.level = 0.0f;
    }
    return status;
}

// One pass per frame: take the eye pose, judge the objects of each scanned class, then send what
// was gathered. Nothing happens without a player object, a player avatar and an object manager.
void KorvaneGameDetection::UpdateDetection(float dt) {
    auto* avatar = mGame.PlayerAvatar();
    if (mGame.GetPlayerObject() == nullptr || avatar == nullptr ||
        mGame.GetObjectManager() == nullptr) {
        return;
    }
    ObjectDetectedMessage report(mGame.GetPlayerObject()->GetGuid(),
                                 mGame.GetPlayerObject()->GetGuid(), 0);
    TargetingImplantRequest implant;
    const bool inSquad = avatar->GetSquadId() != 0;
    const bool alive = avatar->GetHealth() > 0.0f;
    mDetectionTimer += dt;
    bool reportFrame = false;
    if (mDetectionTimer >= FILE_LOCAL::kReportPeriod) {
        reportFrame = true;
        // Subtracting keeps the remainder, so the average period holds. With frames of 0.4 the
        // timer reaches 1.2, reports and goes on from 0.2. After a frame of 2.5 it stands at 1.5,
        // so the next frame reports again.
        mDetectionTimer -= FILE_LOCAL::kReportPeriod;
    }
    // Must be reset before the scan, or CheckLineOfSight would never give the head of the list
    // another cast.
    mSightCastThisFrame = false;
    Vector3d eye;
    std::array<int32_t, 3> angles{};
    mGame.Fire().GetEyePose(*mGame.GetPlayerObject(), eye, angles);
    const Vector3d aim = ViewForward(angles) * kAimLength;
    // Comparing roots leaves out whatever shares the player's outermost container, such as others
    // aboard the same vehicle.
    GameObject* playerRoot = mGame.GetPlayerObject()->GetRootParent();
    const int32_t empire = mGame.GetPlayerObject()->GetEmpire();

    std::vector<uint32_t> classes(std::begin(FILE_LOCAL::kScannedClasses),
                                  std::end(FILE_LOCAL::kScannedClasses));
    if (mGame.TestStateBit(SessionFace::kBitOffline)) {
        classes.push_back(FILE_LOCAL::kZureModuleClass);
    }
    for (uint32_t type : classes) {
        const GameObjectManager::TypeList* list = mGame.GetObjectManager()->GetTypeList(type);
        if (list == nullptr) {
            continue;
        }
        // The list may change while objects are watched: walk a copy.
        const std::vector<GameObject*> objects(list->begin(), list->end());
        for (GameObject* object : objects) {
            // Range limits use horizontal distance from the eye, so a height difference alone does
            // not take an object out of range.
            const float d2 = HorizontalDistanceSquared(object->GetPosition(), eye);
            if (object == mGame.GetPlayerObject() ||
                object == mGame.GetPlayerObject()->GetParent() ||
                object->GetRootParent() == playerRoot || d2 > kScanRange2) {
                // Leaves both sets, which also ends the watch. This comes before the record lookup
                // below, so objects that are skipped here do not get a record.
                Undetect(object);
                RemoveFromSightList(object);
                continue;
            }
            // Creates the record at first sight. The reference is used to the end of the loop
            // body, which works because Undetect and RemoveFromSightList change a record but never
            // erase it.
            DetectionState& state = mDetection[object];
            // An object of the player's own empire that carries the privileged flag is treated as
            // an enemy when the player lacks the flag.
            const bool friendly =
                object->GetEmpire() == empire &&
                !(object->TestFlag(FILE_LOCAL::kFlagPrivileged) &&
                  !mGame.GetPlayerObject()->TestFlag(FILE_LOCAL::kFlagPrivileged));
            DetectStatus status;
            const auto* vehicle = As<const Vehicle>(object);
            if (object->GetParent() != nullptr &&
                (vehicle == nullptr ||
                 vehicle->GetVehicleType() != FILE_LOCAL::kVisibleCarriedVehicleKind)) {
                // Something inside a container is hidden whatever its empire, apart from the one
                // vehicle kind that stays visible.
                status = DetectStatus::kHidden;
            } else if (friendly) {
                status = DetectFriend(*object, state, dt, d2, aim, eye);
            } else {
                status = DetectEnemy(*object, state, dt, d2, aim, eye, implant);
            }
            state.level = std::max(state.level, 0.0f);
            if (status == DetectStatus::kVisible) {
                state.detected = true;
                // The watch is added only for a new entry that the sight list does not already
                // watch, which matches the single removal in Undetect and RemoveFromSightList.
                if (mDetectedObjects.emplace(object->GetGuid(), object).second &&
                    !IsInSightList(object)) {
                    mGame.GetObjectManager()->AddObjectObserver(&mObserver, object,
                                                                GameObject_Deleting);
                }
            } else if (status == DetectStatus::kHidden) {
                // Only kHidden removes the object. With kUnchanged its place in the detected set
                // stays as it was.
                Undetect(object);
            }
            // Reports need a living player, a fully detected enemy and a report frame. An enemy
            // avatar's kUnchanged status passes, so its level decides.
            if (reportFrame && alive && !friendly && status != DetectStatus::kHidden &&
                state.level >= kFullDetection) {
                report.AddDetected(object->GetGuid());
            }
        }
    }
    // Holds only this frame's arrivals in and departures from the sight list, so in most quiet
    // frames it is empty and nothing is sent.
    if (!implant.GetEntries().empty() && mGame.GetGameHost() != nullptr) {
        mGame.GetGameHost()->SendUpstream(implant);
        mTargetingRefreshTime = GameClock::Get()->now;
    }
    if (!report.GetDetected().empty()) {
        // The server gets the report only when the player is in a squad, but it is always handled
        // locally, so the player's own marks do not depend on a squad.
        if (inSquad && mGame.GetGameHost() != nullptr) {
            mGame.GetGameHost()->SendUpstream(report);
        }
        mGame.Receiver().OnReceive(report);
    }
}

// Handles the local report of UpdateDetection as well as received ones. An avatar detector marks
// each object by itself; a bot or any other detector takes the whole list as its contacts.
void GameMessageReceiver::OnReceive(const ObjectDetectedMessage& message) {
    GameObject* detector = Session().FindObjectByGuid(message.mGuid1);
    if (detector == nullptr || detector->IsDestroyed()) {
        return;
    }
    // A detector being taken apart or built up sees nothing.
    constexpr uint32_t kDetectorBusy =
        (1u << ClientObjectFlags::kTakingApart) | (1u << ClientObjectFlags::kBuildingUp);
    if (Session().GetClientObjects() != nullptr &&
        Session().GetClientObjects()->ObjectOf(*detector).TestClientFlags(kDetectorBusy)) {
        return;
    }
    std::vector<GameObject*> listed;
    for (uint16_t guid : message.GetDetected()) {
        if (GameObject* object = Session().FindObjectByGuid(guid); object != nullptr) {
            // Guids that match no object here are dropped, so the list may be shorter than the
            // message or empty.
            listed.push_back(object);
        }
    }
    if (Session().GetClientObjects() == nullptr) {
        return;
    }
    if (detector->IsKindOf(ObjectClassId::Avatar) &&
        detector->GetTypeId() != FILE_LOCAL::kAvatarBotClass) {
        for (GameObject* object : listed) {
            // An avatar may have cloaked after the report was made, so this is tested again on
            // arrival.
            if (object->IsKindOf(ObjectClassId::Avatar) && object->IsCloaked()) {
                continue;
            }
            Session().GetClientObjects()->ObjectOf(*object).RecordDetection(
                detector->GetGuid(), FILE_LOCAL::kDetectionKindEyes);
        }
        return;
    }
    Session().GetClientObjects()->ObjectOf(*detector).MarkContacts(listed);
}

// Reports one object at once with the caller's value, without waiting for the report period or
// asking for a squad. It goes to the server only and is not handled locally.
void KorvaneGameDetection::ReportDetectedObject(GameObject* object, uint32_t value) {
    if (mGame.GetPlayerObject() == nullptr || object == nullptr || mGame.GetGameHost() == nullptr) {
        return;
    }
    ObjectDetectedMessage message(mGame.GetPlayerObject()->GetGuid(),
                                  mGame.GetPlayerObject()->GetGuid(), value, object->GetGuid());
    mGame.GetGameHost()->SendUpstream(message);
}

// Sends the whole sight list again as present targets, where UpdateDetection sends only changes.
// The time is stamped even when the list is empty and nothing goes out. The implant itself is not
// tested here.
void KorvaneGameDetection::RefreshTargetingImplant() {
    mTargetingRefreshTime = GameClock::Get()->now;
    TargetingImplantRequest request;
    for (GameObject* object : mSightList) {
        if (!request.AddTarget(object->GetGuid(), true)) {
            // A refused target ends the loop, so the objects after it in the list are left out of
            // this request.
            break;
        }
    }
    if (!request.GetEntries().empty() && mGame.GetGameHost() != nullptr) {
        mGame.GetGameHost()->SendUpstream(request);
    }
}
