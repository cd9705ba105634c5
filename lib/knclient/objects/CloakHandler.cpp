/*
 * Works out each frame how visible a cloaked soldier or vehicle is and shows that as an alpha on
 * its client object. Messages from the shared object, its weapons and the cloaking vehicle it
 * rides in refill penalty holds. Update then steps the penalties and the cloak transition, joins
 * them into one opacity, fades it by the viewer's distance and shows it. Reset picks whose tuning
 * applies, and runs again after an empire change or on leaving a vehicle. While the handler
 * follows its container, cloak state, speed and the alpha's target come from that vehicle.
 */
#include "knclient/objects/CloakHandler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/FileLocal.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientForceFieldManager.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

// Unused slots of the speed history hold kEmptySample. They are told apart by comparing with the
// slightly higher kSampleFloor, which needs no exact float match; real speeds are square roots and
// never negative.
constexpr float kEmptySample = -100000.0f;
constexpr float kSampleFloor = -99999.0f;
constexpr uint32_t kCloakSurfaceColour = 0x80FFFFFFu;
constexpr uint32_t kCloakSoundFlags = 65;

std::function<bool()>& ThirdPersonQuery() {
    static std::function<bool()> query;
    return query;
}

// A negative entry, or one past the end of a short list, reads as 0 instead of running out of
// bounds. A recovery time missing in this way then means recovery at once.
float At(const std::vector<float>& list, int32_t entry) {
    return entry >= 0 && static_cast<size_t>(entry) < list.size() ? list[static_cast<size_t>(entry)]
                                                                  : 0.0f;
}

bool At(const std::vector<bool>& list, int32_t entry) {
    return entry >= 0 && static_cast<size_t>(entry) < list.size() &&
           list[static_cast<size_t>(entry)];
}

bool IsVehicle(const GameObject* object) {
    return object != nullptr && object->IsKindOf(ObjectClassId::Vehicle);
}

bool CloaksAsVehicle(const GameObject& object) {
    return object.GetRecord().TestObjectFlag(GameObjectProperties::kCloakIsActive);
}

// A penalty that falls by a share of its fraction each second; a recovery
// time of 0 or less drops it at once rather than dividing by it.
float Recover(float penalty, float dt, float recoveryTime, float fraction) {
    if (!(recoveryTime > 0.0f)) {
        return 0.0f;
    }
    // With a fraction of 0.4 and a recovery time of 2, a frame of 0.1 takes off 0.02, so a full
    // penalty is gone after 2 seconds.
    return std::max(0.0f, penalty - dt / recoveryTime * fraction);
}

// One frame of a penalty held at its fraction for a while after its cause,
// then recovering.  True on the frame the hold runs out (the penalty stays
// at its fraction for that frame).
bool StepHeldPenalty(float& penalty, float& hold, float dt, float fraction, float recoveryTime) {
    if (!(hold > 0.0f)) {
        penalty = Recover(penalty, dt, recoveryTime, fraction);
        return false;
    }
    hold -= dt;
    if (hold > 0.0f) {
        penalty = fraction;
        return false;
    }
    hold = 0.0f;
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

// The speed history is emptied before Reset because Reset does so only when it finds tuning. Used
// objects and parent changes are observed for soldiers alone, so OnParentChanged does not run for
// vehicles. Other kinds of object are not observed at all.
CloakHandler::CloakHandler(ClientGameObject* client) : mClient(client) {
    mSpeeds.fill(FILE_LOCAL::kEmptySample);
    Reset();
    GameObject* shared = Shared();
    if (shared == nullptr) {
        return;
    }
    static constexpr uint32_t kAvatarCodes[] = {GameObject_ChildAdded,    GameObject_ChildRemoved,
                                                GameObject_CloakChanged,  GameObject_EmpireChanged,
                                                GameObject_HealthChanged, GameObject_ParentChanged,
                                                Avatar_UsedObject};
    static constexpr uint32_t kVehicleCodes[] = {GameObject_ChildAdded, GameObject_ChildRemoved,
                                                 GameObject_CloakChanged, GameObject_EmpireChanged,
                                                 GameObject_HealthChanged};
    if (shared->IsKindOf(ObjectClassId::Avatar)) {
        for (uint32_t code : kAvatarCodes) {
            (void)shared->AddObserver(this, code);
        }
    } else if (FILE_LOCAL::IsVehicle(shared)) {
        for (uint32_t code : kVehicleCodes) {
            (void)shared->AddObserver(this, code);
        }
    }
}

// The holds go first: CancelHold reaches the event manager through mClient, and an event left
// pending would still name this handler as its receiver.
CloakHandler::~CloakHandler() {
    CancelHold(0);
    CancelHold(1);
    mClient = nullptr;
    // The observer base takes this handler out of every list it is in.
}

// Gives the position in the tuning lists, which is not the empire number: empire 1 reads entry 0,
// empire 0 reads entry 1 and every other value reads entry 2.
int32_t CloakHandler::EmpireEntry(int32_t empire) {
    if (empire == 1) {
        return 0;
    }
    return empire == 0 ? 1 : 2;
}

// The query is shared by all handlers. Setting an empty function hands the question back to the
// camera.
void CloakHandler::SetThirdPersonQuery(std::function<bool()> query) {
    FILE_LOCAL::ThirdPersonQuery() = std::move(query);
}

GameObject* CloakHandler::Shared() const {
    return mClient != nullptr ? mClient->GetGameObject() : nullptr;
}

GameObject* CloakHandler::ContainerShared() const {
    ClientGameObject* container = mClient != nullptr ? mClient->GetContainerObject() : nullptr;
    return container != nullptr ? container->GetGameObject() : nullptr;
}

ClientGameObject* CloakHandler::Target() const {
    if (mFollowsContainer) {
        if (ClientGameObject* container = mClient->GetContainerObject()) {
            return container;
        }
    }
    return mClient;
}

bool CloakHandler::IsAvatar() const {
    GameObject* shared = Shared();
    return shared != nullptr && shared->IsKindOf(ObjectClassId::Avatar);
}

// Turning off restores full alpha and clears the penalties and the transition here, because Update
// returns early from then on and would not undo them. Setting the present value again does
// nothing.
void CloakHandler::SetEnabled(bool on) {
    if (on == mEnabled) {
        return;
    }
    // Set before Reset, which clears a soldier's old penalties only while the handler is enabled.
    mEnabled = on;
    if (on) {
        Reset();
        return;
    }
    if (mClient == nullptr) {
        return;
    }
    mClient->SetAlpha(255, 0, 2, 1, true, 1);
    mCloaked = false;
    mOpacity = 1.0f;
    for (size_t i = kMovement; i <= kTransition; ++i) {
        mValues[i] = 0.0f;
    }
    Shared()->SendMessage(kOpacityChangedCode);
}

void CloakHandler::ReadAvatarTuning(int32_t entry) {
    const auto* record = dynamic_cast<const ClientAvatarProperties*>(mClient->GetProperties());
    if (record == nullptr) {
        return;
    }
    using P = ClientAvatarProperties;
    auto value = [&](P::CloakList list) { return record->GetCloakValue(list, entry); };
    mAdditive = FILE_LOCAL::At(record->cloakPenaltiesAreAdditive, entry);
    mMinRange = value(P::kAlphaFadeMinRange);
    mMaxRange = value(P::kAlphaFadeMaxRange);
    mZoomFactor = value(P::kAlphaFadeZoom);
    mFadeInRate = value(P::kTransitionFadeInRate);
    mFadeOutRate = value(P::kTransitionFadeOutRate);
    mMovementPostPenaltyFactor = value(P::kMovementPostPenaltyDuration);
    // Kept at 1 or more because the next line divides by it. A penalty of 0.5 at speed 10 gives
    // 0.05 per unit of speed, so StepMovement turns a speed of 5 into 0.25.
    mSpeedForMaxPenalty = std::max(1.0f, value(P::kMovementSpeedForMaxPenalty));
    mMovementPenaltyPerSpeed = value(P::kMovementPenaltyPct) / mSpeedForMaxPenalty;
    const float recovery = value(P::kMovementRecoveryTime);
    // Penalty lost per second: 0.5 with a recovery time of 2 gives 0.25. Without a recovery time
    // the rate of 1000 clears it almost at once.
    mMovementRecoveryRate = recovery > 0.0f ? value(P::kMovementPenaltyPct) / recovery : 1000.0f;
    mDamageRecoveryTime = value(P::kDamageRecoveryTime);
    mDamagePostPenalty = value(P::kDamagePostPenaltyDuration);
    mUseObjectRecoveryTime = value(P::kUseObjectRecoveryTime);
    mUseObjectPostPenalty = value(P::kUseObjectPostPenaltyDuration);
    mJumpingRecoveryTime = value(P::kJumpingRecoveryTime);
    mJumpingPostPenalty = value(P::kJumpingPostPenaltyDuration);
    mMovementFraction = value(P::kMovementPenaltyPct);
    mDamageFraction = value(P::kDamagePenaltyPct);
    mUseObjectFraction = value(P::kUseObjectPenaltyPct);
    mJumpingFraction = value(P::kJumpingPenaltyPct);
}

// The vehicle may be the handler's container instead of its own object. No jumping values are
// read, so a soldier riding along keeps those he had. A false result leaves the old tuning in
// place.
bool CloakHandler::ReadVehicleTuning(const ClientGameObject& vehicle, int32_t entry) {
    const auto* record = dynamic_cast<const ClientVehicleProperties*>(vehicle.GetProperties());
    if (record == nullptr) {
        return false;
    }
    using FILE_LOCAL::At;
    mAdditive = At(record->cloakPenaltiesAreAdditive, entry);
    mMinRange = At(record->cloakAlphaFadeMinRange, entry);
    mMaxRange = At(record->cloakAlphaFadeMaxRange, entry);
    mZoomFactor = At(record->cloakAlphaFadeZoom, entry);
    mFadeInRate = At(record->cloakTransitionFadeInRate, entry);
    mFadeOutRate = At(record->cloakTransitionFadeOutRate, entry);
    mMovementPostPenaltyFactor = At(record->cloakMovementPostPenaltyDuration, entry);
    mSpeedForMaxPenalty = std::max(1.0f, At(record->cloakMovementSpeedForMaxPenalty, entry));
    mMovementPenaltyPerSpeed = At(record->cloakMovementPenaltyPct, entry) / mSpeedForMaxPenalty;
    const float recovery = At(record->cloakMovementRecoveryTime, entry);
    mMovementRecoveryRate = recovery > 0.0f ? mSpeedForMaxPenalty / recovery : 1000.0f;
    mDamageRecoveryTime = At(record->cloakDamageRecoveryTime, entry);
    mDamagePostPenalty = At(record->cloakDamagePostPenaltyDuration, entry);
    mUseObjectRecoveryTime = At(record->cloakUseObjectRecoveryTime, entry);
    mUseObjectPostPenalty = At(record->cloakUseObjectPostPenaltyDuration, entry);
    mMovementFraction = At(record->cloakMovementPenaltyPct, entry);
    mDamageFraction = At(record->cloakDamagePenaltyPct, entry);
    mUseObjectFraction = At(record->cloakUseObjectPenaltyPct, entry);
    return true;
}

// An object in a container takes the container's tuning if that is a vehicle with the cloak flag;
// a vehicle on its own and a soldier on foot take their own. In any other container the old
// tuning, penalties and holds stay as they are.
void CloakHandler::Reset() {
    GameObject* shared = Shared();
    if (shared == nullptr) {
        return;
    }
    // The object's own empire as set (a soldier's home empire follows it
    // only after the change has been announced).
    const int32_t entry = EmpireEntry(shared->GameObject::GetEmpire());
    ClientGameObject* container = mClient->GetContainerObject();
    bool tuned = false;
    bool avatarPath = false;
    GameObject* watch = nullptr;
    if (container != nullptr || FILE_LOCAL::IsVehicle(shared)) {
        if (container == nullptr) {
            tuned = ReadVehicleTuning(*mClient, entry);
        } else if (FILE_LOCAL::IsVehicle(container->GetGameObject()) &&
                   FILE_LOCAL::CloaksAsVehicle(*container->GetGameObject())) {
            tuned = ReadVehicleTuning(*container, entry);
            watch = container->GetGameObject();
        }
    } else if (IsAvatar()) {
        ReadAvatarTuning(entry);
        tuned = true;
        avatarPath = true;
    }
    // The container whose hits count as the handler's own.
    if (mWatchedContainer != watch) {
        if (mWatchedContainer != nullptr) {
            mWatchedContainer->RemoveObserver(this, GameObject_HealthChanged);
        }
        if (watch != nullptr) {
            (void)watch->AddObserver(this, GameObject_HealthChanged);
        }
        mWatchedContainer = watch;
    }
    if (tuned) {
        mSpeeds.fill(FILE_LOCAL::kEmptySample);
        mStateChanged = false;
        mHeldByMounting = false;
        if (avatarPath) {
            mActive.fill(false);
            mMovementHold = mJumpingHold = mUseObjectHold = mDamageHold = 0.0f;
            if (mEnabled) {
                for (size_t i = kMovement; i <= kDamage; ++i) {
                    mValues[i] = 0.0f;
                }
            }
        }
    }
    SnapTransitionIfInactive();
}

// An object that is not active jumps straight to the end of its fade, hidden or shown. Reset ends
// with this whether or not it found tuning.
void CloakHandler::SnapTransitionIfInactive() {
    GameObject* shared = Shared();
    if (shared != nullptr && !shared->TestFlag(GameObject::kFlagActive)) {
        mValues[kTransition] = shared->IsCloaked() ? 1.0f : 0.0f;
    }
}

// Averages the new speed with the stored ones, newest first, up to the first empty slot: earlier
// speeds of 4 and 6 with a new 2 give 4. The sum is taken before the shift, so with a full history
// the oldest speed counts one last time and the divisor is kSpeedHistory + 1.
float CloakHandler::RecordSpeedSample(float sample) {
    size_t count = 0;
    float sum = 0.0f;
    while (count < kSpeedHistory && mSpeeds[count] > FILE_LOCAL::kSampleFloor) {
        sum += mSpeeds[count];
        ++count;
    }
    // Copied from the back because source and destination overlap; a forward copy would spread the
    // first speed through the whole list.
    std::copy_backward(mSpeeds.begin(), mSpeeds.end() - 1, mSpeeds.end());
    mSpeeds[0] = sample;
    if (count == 0) {
        return sample;
    }
    return (sum + sample) / static_cast<float>(count + 1);
}

// The penalty rises with the averaged speed at once, stays for a hold that grows with its size,
// then falls at the recovery rate until it meets the current target. Speeds are sampled even while
// uncloaked, so the average is ready when the cloak goes on.
void CloakHandler::StepMovement(float dt) {
    GameObject* source = Shared();
    if (mFollowsContainer) {
        if (GameObject* container = ContainerShared()) {
            source = container;
        }
    }
    const Vector3d& v = source->GetVelocity();
    const float average = RecordSpeedSample(std::sqrt(v.Dot(v)));
    float& penalty = mValues[kMovement];
    if (!mCloaked) {
        penalty = 0.0f;
    } else {
        // A drift of up to 0.02 counts as standing still; otherwise it would keep the penalty
        // above 0.
        float x = average > 0.02f ? average : 0.0f;
        x = std::min(x, mSpeedForMaxPenalty);
        const float target = x * mMovementPenaltyPerSpeed;
        if (target >= penalty) {
            penalty = target;
            // Renewed on each frame the target is not below the penalty, so the hold runs down
            // only after slowing. A target of 0.25 with a factor of 4 holds for 1 second.
            mMovementHold = target * mMovementPostPenaltyFactor;
        } else if (mMovementHold > 0.0f) {
            mMovementHold -= dt;
        } else {
            mMovementHold = 0.0f;
            penalty -= dt * mMovementRecoveryRate;
            if (penalty <= target) {
                penalty = target;
                mMovementHold = target * mMovementPostPenaltyFactor;
            }
        }
    }
    mActive[kMovement] = penalty > 0.0f;
}

// The flag on the shared object renews penalty and hold on each frame it is set; once it clears,
// the hold runs out and recovery begins. Objects that are not soldiers have no jumping penalty.
void CloakHandler::StepJumping(float dt) {
    float& penalty = mValues[kJumping];
    if (!mCloaked || !IsAvatar()) {
        penalty = 0.0f;
        mActive[kJumping] = false;
        return;
    }
    if (Shared()->TestFlag(GameObject::kFlagForcedStale)) {
        penalty = mJumpingFraction;
        mJumpingHold = mJumpingPostPenalty;
    } else if (mJumpingHold > 0.0f) {
        mJumpingHold -= dt;
        penalty = mJumpingFraction;
    } else {
        mJumpingHold = 0.0f;
        penalty = FILE_LOCAL::Recover(penalty, dt, mJumpingRecoveryTime, mJumpingFraction);
    }
    mActive[kJumping] = penalty > 0.0f;
}

void CloakHandler::StepUseObject(float dt) {
    float& penalty = mValues[kUseObject];
    if (!mCloaked) {
        penalty = 0.0f;
        mActive[kUseObject] = false;
        return;
    }
    // A pending hold event, or having mounted while cloaked, refills the hold every frame. With a
    // post penalty longer than a frame it cannot run out while the cause lasts, and afterwards the
    // penalty stays that much longer before it recovers.
    if (mHeldByMounting || mHoldEvents[0] != nullptr || mHoldEvents[1] != nullptr) {
        mUseObjectHold = mUseObjectPostPenalty;
    }
    if (FILE_LOCAL::StepHeldPenalty(penalty, mUseObjectHold, dt, mUseObjectFraction,
                                    mUseObjectRecoveryTime)) {
        // The hold ran out: the cloaked turret tells it is cloaking again.
        auto* vehicle = As<Vehicle>(Shared());
        if (vehicle != nullptr && vehicle->GetVehicleType() == kVehicleSpitfireCloaked) {
            static const StringRef kCloakSound = InternName("cloak");
            const SoundEntry& entry = mClient->GetSoundEntry(kCloakSound);
            ClientGameObjectManager* manager = mClient->GetClientManager();
            DeferredCommandQueue* queue =
                manager != nullptr ? manager->GetServices().queue : nullptr;
            if (queue != nullptr && !entry.name.IsNull() && !entry.name.IsEmpty()) {
                (void)queue->QueueSound(SoundRequest(entry.name, 1, vehicle->GetPosition(),
                                                     entry.second, entry.first,
                                                     FILE_LOCAL::kCloakSoundFlags));
            }
        }
    }
    mActive[kUseObject] = penalty > 0.0f;
}

void CloakHandler::StepDamage(float dt) {
    float& penalty = mValues[kDamage];
    if (!mCloaked) {
        penalty = 0.0f;
        mActive[kDamage] = false;
        return;
    }
    (void)FILE_LOCAL::StepHeldPenalty(penalty, mDamageHold, dt, mDamageFraction,
                                      mDamageRecoveryTime);
    mActive[kDamage] = penalty > 0.0f;
}

// The level runs from 0, shown, to 1, hidden. The fade-out rate raises it and the fade-in rate
// lowers it; a rate of 0.5 takes 2 seconds for the whole way. It stays active after the cloak
// drops until it reaches 0, so the object fades back instead of popping into view.
void CloakHandler::StepTransition(float dt) {
    float& level = mValues[kTransition];
    if (mCloaked) {
        level = std::min(1.0f, level + dt * mFadeOutRate);
        mActive[kTransition] = true;
        return;
    }
    level -= dt * mFadeInRate;
    if (level <= 0.0f) {
        level = 0.0f;
        mActive[kTransition] = false;
    } else {
        mActive[kTransition] = true;
    }
}

// Scales a cloaked object's alpha by the player's distance: unchanged up to mMinRange, 0 from
// mMaxRange on. With a band of 10 to 30 and a player 20 away the factor is 0.5, so 76 becomes 38.
// Uncloaked objects, and sessions without a player's client object, keep the alpha given.
uint32_t CloakHandler::ApplyViewerFade(uint32_t byte) const {
    SessionFace* game = mClient->Session();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    ClientGameObject* viewer = player != nullptr ? ClientGameObject::Of(player) : nullptr;
    if (viewer == nullptr || !mCloaked) {
        return byte;
    }
    const Vector3d delta = player->GetPosition() - Shared()->GetPosition();
    const float d = std::sqrt(delta.Dot(delta));
    float f = 0.0f;
    if (mMaxRange > mMinRange) {
        f = std::clamp(1.0f - (d - mMinRange) / (mMaxRange - mMinRange), 0.0f, 1.0f);
    } else {
        // An empty fade band: seen fully up to the minimum, not at all beyond.
        f = d <= mMinRange ? 1.0f : 0.0f;
    }
    byte = static_cast<uint32_t>(objmath::Truncate(static_cast<float>(byte) * f));
    // A stand-in query answers first; else the session's camera does.
    const auto& query = FILE_LOCAL::ThirdPersonQuery();
    const CameraManager* camera = game->GetCameraManager();
    const bool thirdPerson = query ? query() : camera != nullptr && camera->IsThirdPerson();
    if (!thirdPerson) {
        auto* avatar = As<ClientAvatar>(viewer);
        // Zoom matters in first person alone, and a viewer that is not a soldier counts as
        // unzoomed. A zoom of about 1, or a tuned factor near 0, leaves the alpha alone.
        const float zoom = avatar != nullptr ? avatar->Arms().GetZoomFactor() : 1.0f;
        if (zoom > 1.01f && mZoomFactor > 0.01f) {
            byte = static_cast<uint32_t>(objmath::Truncate(static_cast<float>(byte) * mZoomFactor));
        }
    }
    return byte;
}

void CloakHandler::Update(float dt) {
    if (!mEnabled || mClient == nullptr) {
        return;
    }
    const bool wasCloaked = mCloaked;
    const bool wasFollowing = mFollowsContainer;
    GameObject* cloakSource = Shared();
    if (mFollowsContainer) {
        if (GameObject* container = ContainerShared()) {
            cloakSource = container;
        }
    }
    // Refreshed before the steps because each of them branches on it.
    mCloaked = cloakSource->IsCloaked();
    StepMovement(dt);
    StepJumping(dt);
    StepUseObject(dt);
    StepDamage(dt);
    StepTransition(dt);
    // Holds the hidden share: the transition adds to it and penalties take from it. With a
    // transition of 1 and penalties of 0.3 and 0.2, additive tuning gives 0.5 and an opacity of
    // 0.5; otherwise only the largest penalty counts, giving 0.7 and an opacity of 0.3. That
    // second way needs the transition to come after the penalties in the loop, or a penalty would
    // overwrite it.
    float s = 0.0f;
    for (size_t i = kMovement; i < kComponents; ++i) {
        if (!mActive[i]) {
            continue;
        }
        if (i == kTransition) {
            s += mValues[i];
        } else if (mAdditive) {
            s -= mValues[i];
        } else if (-mValues[i] < s) {
            s = -mValues[i];
        }
    }
    mOpacity = std::clamp(1.0f - s, 0.0f, 1.0f);
    uint32_t byte = static_cast<uint32_t>(objmath::Truncate(mOpacity * 255.0f));
    // Applied after mOpacity is stored, so mOpacity does not depend on who is looking.
    byte = ApplyViewerFade(byte);
    mStateChanged = mCloaked != wasCloaked || mFollowsContainer != wasFollowing;
    ShowOnTarget(byte, mStateChanged, mCloaked && !wasCloaked, mFollowsContainer && !wasFollowing);
}

// Sets the alpha and tells the target's observers only when the value differs from the present
// one. A soldier in character view is shown in full whatever his cloak, and a held opacity leaves
// the target untouched.
void CloakHandler::ShowOnTarget(uint32_t byte, bool stateChanged, bool becameCloaked,
                                bool enteredFollow) {
    ClientGameObject* target = Target();
    if (auto* avatar = As<ClientAvatar>(mClient)) {
        if (avatar->Looks().IsCharacterView()) {
            byte = 255;
        }
        if (avatar->Looks().IsOpacityHeld()) {
            return;
        }
    }
    if (byte == target->GetAlpha()) {
        return;
    }
    if (stateChanged) {
        if (!ClientForceFieldManager::Instance()->IsHiddenByForceField(*target)) {
            target->CancelSurfaceEffects(false);
            mSurfaceEffectOn = false;
            if (!becameCloaked && !enteredFollow) {
                const ClientGameObjectProperties* record = target->GetProperties();
                target->StartSurfaceEffect(record != nullptr ? record->cloakEffect : StringRef(),
                                           FILE_LOCAL::kCloakSurfaceColour, mFadeInRate * 1.5f,
                                           0.25f, 0.25f, 1);
                mSurfaceEffectOn = true;
            }
        }
    } else if (mSurfaceEffectOn) {
        target->CancelSurfaceEffects(false);
        mSurfaceEffectOn = false;
    }
    target->SetAlpha(byte, 0, 2, 1, true, 1);
    target->GetGameObject()->SendMessage(kOpacityChangedCode);
}

// Keeps the use penalty up for a time: 1.5 seconds becomes an event of 1500 ms, and a negative
// time becomes 0. The two slots run independently, and a new hold replaces the one in its slot.
// Without an event manager no hold starts.
void CloakHandler::StartUseHold(float seconds, bool secondSlot) {
    const size_t slot = secondSlot ? 1 : 0;
    CancelHold(slot);
    GameObject* shared = Shared();
    GameObjectManager* manager = shared != nullptr ? shared->GetManager() : nullptr;
    TimedEventManager* events = manager != nullptr ? manager->GetTimedEventManager() : nullptr;
    if (events == nullptr) {
        return;
    }
    const int32_t ms = std::max(0, objmath::Truncate(seconds * 1000.0f));
    // The slot number doubles as the event's type, by which OnTimedEvent finds the pointer to
    // clear.
    mHoldEvents[slot] =
        events->AddTimedEvent(static_cast<int>(slot), static_cast<uint32_t>(ms), 0, 0, 0, this);
}

void CloakHandler::CancelHold(size_t slot) {
    if (mHoldEvents[slot] == nullptr) {
        return;
    }
    GameObject* shared = Shared();
    GameObjectManager* manager = shared != nullptr ? shared->GetManager() : nullptr;
    if (TimedEventManager* events =
            manager != nullptr ? manager->GetTimedEventManager() : nullptr) {
        events->RemoveTimedEvent(mHoldEvents[slot], this);
    }
    // Cleared even when no event manager was reached, since StepUseObject takes a pointer here as
    // a hold still running.
    mHoldEvents[slot] = nullptr;
}

// A fired event has to be forgotten, or the use penalty would stay up and CancelHold would later
// try to remove an event that is done.
bool CloakHandler::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    if (event->type == 0 || event->type == 1) {
        mHoldEvents[static_cast<size_t>(event->type)] = nullptr;
    }
    return true;
}

// Messages about the shared object go to HandleOwnMessage. The others handled are hits on the
// watched vehicle and shots from the weapons that HandleOwnMessage observes. The code is checked
// before the cast, because it tells which message type this is.
void CloakHandler::OnMessage(GameObjectMessage* message) {
    if (mClient == nullptr || message == nullptr) {
        return;
    }
    GameObject* subject = message->mSubject;
    if (subject == Shared()) {
        HandleOwnMessage(message);
        return;
    }
    if (message->mCode == GameObject_HealthChanged && subject != nullptr &&
        subject == mWatchedContainer) {
        const auto* health = static_cast<const GameObjectHealthChangedMessage*>(message);
        if (subject->GetHealth() < health->mPreviousHealth) {
            mDamageHold = mDamagePostPenalty;
        }
    } else if (message->mCode == Weapon_Fired) {
        mUseObjectHold = mUseObjectPostPenalty;
    }
}

void CloakHandler::OnHit() {
    if (mCloaked) {
        mDamageHold = mDamagePostPenalty;
    }
}

void CloakHandler::HandleOwnMessage(GameObjectMessage* message) {
    GameObject* shared = Shared();
    switch (message->mCode) {
        case GameObject_HealthChanged:
            if (mCloaked) {
                const auto* health = static_cast<const GameObjectHealthChangedMessage*>(message);
                // Only a fall in health counts as a hit; healing sends the same message.
                if (shared->GetHealth() < health->mPreviousHealth) {
                    mDamageHold = mDamagePostPenalty;
                }
            }
            break;
        case Avatar_UsedObject:
            if (mCloaked) {
                mUseObjectHold = mUseObjectPostPenalty;
            }
            break;
        case GameObject_CloakChanged:
            SnapTransitionIfInactive();
            break;
        case GameObject_ChildAdded: {
            GameObject* child = static_cast<GameObjectChildAddedMessage*>(message)->mChild;
            if (child == nullptr) {
                break;
            }
            if (child->IsKindOf(ObjectClassId::Weapon)) {
                (void)child->AddObserver(this, Weapon_Fired);
            }
            // A new attachment takes on the present alpha at once, while an avatar is left as it
            // is.
            if (!child->IsKindOf(ObjectClassId::Avatar)) {
                if (ClientGameObject* client = ClientGameObject::Of(child)) {
                    client->SetAlpha(mClient->GetAlpha(), 0, 2, 1, true, 0);
                }
            }
            break;
        }
        case GameObject_ChildRemoved: {
            GameObject* child = static_cast<GameObjectChildRemovedMessage*>(message)->mChild;
            if (child == nullptr) {
                break;
            }
            // Undoes the registration made when the weapon was added; otherwise its later shots
            // would still refill this object's use hold.
            if (child->IsKindOf(ObjectClassId::Weapon)) {
                child->RemoveObserver(this, Weapon_Fired);
            }
            if (ClientGameObject* client = ClientGameObject::Of(child)) {
                client->SetAlpha(255, 0, 2, 1, true, 0);
            }
            break;
        }
        case GameObject_EmpireChanged:
            Reset();
            break;
        case GameObject_ParentChanged:
            OnParentChanged(message);
            break;
        default:
            break;
    }
}

// In a vehicle that cloaks and uses avatar cloaking, the handler follows the vehicle. In any other
// vehicle, a soldier who mounts cloaked has his use penalty held until he leaves. A new parent
// that is not a vehicle changes nothing.
void CloakHandler::OnParentChanged(GameObjectMessage* message) {
    const auto* change = static_cast<const GameObjectParentChangedMessage*>(message);
    GameObject* newParent = change->mNewParent;
    if (newParent != nullptr) {
        if (!FILE_LOCAL::IsVehicle(newParent)) {
            return;
        }
        const auto* vehicle = As<const Vehicle>(newParent);
        if (FILE_LOCAL::CloaksAsVehicle(*newParent) && vehicle != nullptr &&
            vehicle->UsesAvatarCloaking()) {
            mFollowsContainer = true;
            Reset();
        } else {
            mHeldByMounting = Shared()->IsCloaked();
        }
        return;
    }
    if (change->mOldParent == nullptr) {
        return;
    }
    if (mFollowsContainer) {
        if (mWatchedContainer != nullptr) {
            mWatchedContainer->RemoveObserver(this, GameObject_HealthChanged);
            mWatchedContainer = nullptr;
        }
        mFollowsContainer = false;
    } else {
        // Cleared here as well because Reset does so only when it finds tuning.
        mHeldByMounting = false;
    }
    Reset();
}
