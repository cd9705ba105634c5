/*
 * Drives a barrier assembly that expands and retracts with the doors of a vehicle creation pad.
 * The map-loaded message starts the work: animations are bound, a first retract is played, the
 * pad's door messages are observed and the individual barriers are created. Door messages then
 * trigger the animations, and Update carries the barriers along with the skeleton's bones while
 * one plays. The engine's finish report ends that movement, and a finished retract allows both
 * animations to play again.
 */
#include "knclient/objects/buildings/ClientAnimatedBarrier.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/diagnostics/CrashFilter.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knobjects/shared/buildings/AnimatedBarrier.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

// The pad, animations and barriers wait for the map-loaded message. Whether the observer was
// really added is remembered, so that it is removed only if it was.
ClientAnimatedBarrier::ClientAnimatedBarrier(GameObject* object,
                                             ClientGameObjectProperties* properties)
    : ClientMapObject(object, properties) {
    if (GameObjectManager* manager = object->GetManager()) {
        mWatchingMapLoaded = manager->AddCodeObserver(this, Game_MapLoaded);
    }
}

// Both registrations hand out a pointer to this object, so they have to be withdrawn before it
// goes. The map-loaded one is still present only if that message has not arrived.
ClientAnimatedBarrier::~ClientAnimatedBarrier() {
    if (mWatchingMapLoaded) {
        if (GameObjectManager* manager = mGameObject->GetManager()) {
            manager->RemoveCodeObserver(this, Game_MapLoaded);
        }
    }
    WatchPad(false);
}

// Null when the shared object is no AnimatedBarrier or has no pad; callers treat both cases alike.
VehicleCreationPad* ClientAnimatedBarrier::Pad() const {
    const auto* shared = As<const AnimatedBarrier>(mGameObject);
    return shared != nullptr ? shared->GetCreationPad() : nullptr;
}

// Repeating the current state does nothing, so the pad does not get the same observer twice.
// Without a pad the recorded state stays unchanged.
void ClientAnimatedBarrier::WatchPad(bool on) {
    VehicleCreationPad* pad = Pad();
    if (on == mWatchingPad || pad == nullptr) {
        return;
    }
    for (uint32_t code : {uint32_t(Door_Opened), uint32_t(Door_Closed)}) {
        if (on) {
            (void)pad->AddObserver(this, code);
        } else {
            pad->RemoveObserver(this, code);
        }
    }
    mWatchingPad = on;
}

void ClientAnimatedBarrier::Notify(GameObjectMessage* message) {
    ClientMapObject::Notify(message);
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case Game_MapLoaded: {
            // The message is needed once. Dropping the observer here also tells the destructor
            // that nothing is left to remove.
            if (mWatchingMapLoaded) {
                if (GameObjectManager* manager = mGameObject->GetManager()) {
                    manager->RemoveCodeObserver(this, Game_MapLoaded);
                }
                mWatchingMapLoaded = false;
            }
            // Without a pad there is nothing to follow: no animation is bound or played and no
            // barriers are made.
            if (Pad() == nullptr) {
                return;
            }
            // The slots must be reserved and named before the retract below can be triggered.
            if (!mAnimationSystem.IsNull()) {
                SetUpAnimations();
            }
            (void)PlayAnimationOnce(kRetract, 0.0f, 1.0f);
            WatchPad(true);
            CreateBarriers();
            break;
        }
        case Door_Opened: {
            VehicleCreationPad* pad = Pad();
            // Door messages about another subject are ignored.
            if (pad == nullptr || message->mSubject != pad) {
                return;
            }
            // Scales the animation to last as long as the pad takes to open. An expand of 4 s on a
            // pad that opens in 2 s plays at speed 2; an opening time of zero falls back to speed
            // 1.
            const float openTime = pad->GetOpenDuration();
            const float speed = openTime != 0.0f ? mExpandDuration / openTime : 1.0f;
            (void)PlayAnimationOnce(kExpand, 0.0f, speed);
            break;
        }
        case Door_Closed:
            if (Pad() == nullptr || message->mSubject != Pad()) {
                return;
            }
            (void)PlayAnimationOnce(kRetract, 0.0f, 1.0f);
            break;
        default:
            break;
    }
}

// Starts an animation unless its bit in the played mask is already set. A second door-opened
// message therefore does not restart an expand; the mask is cleared when a retract finishes.
bool ClientAnimatedBarrier::PlayAnimationOnce(int32_t index, float startTime, float speed) {
    // The check comes before the shift below, which is undefined for a negative or too large
    // index.
    if (index < 0 || index >= kAnimationSlots) {
        RaiseFatalError("bitset::set: animation index out of range");
    }
    const uint32_t bit = 1u << index;
    engine3d::Engine3d* engine = Engine();
    if (mAnimationSystem.IsNull() || engine == nullptr || (mPlayedMask & bit) != 0) {
        return false;
    }
    // Set before the trigger as well, since a retract reported as done within the trigger clears
    // the whole mask, and setting the bit afterwards would undo that.
    mPlayedMask |= bit;
    // Marked before the trigger: the engine reports a slot it cannot play as
    // done within the trigger, and that report must end the playing state.
    mPlaying = true;
    mCurrentAnimation = index;
    const bool started =
        engine->TriggerAnimation(mAnimationSystem, index, speed, engine3d::E3DHandle()) != 0;
    if (started && startTime > 0.01f) {
        (void)engine->ProcessAnims(GetMeshSequence(0), startTime);
    }
    return started;
}

// Binds the names to their slots and reads the durations. A duration is stored only if its name
// was found in the animation system.
void ClientAnimatedBarrier::SetUpAnimations() {
    engine3d::Engine3d* engine = Engine();
    if (mAnimationSystem.IsNull() || engine == nullptr) {
        return;
    }
    (void)engine->ReserveAnimIndex(mAnimationSystem, kAnimationSlots, this);
    if (engine->AnimId(mAnimationSystem, kExpand, InternName("expand")) != 0) {
        mExpandDuration = engine->GetAnimationDuration(mAnimationSystem, int32_t(kExpand));
    }
    if (engine->AnimId(mAnimationSystem, kRetract, InternName("retract")) != 0) {
        mRetractDuration = engine->GetAnimationDuration(mAnimationSystem, int32_t(kRetract));
    }
}

void ClientAnimatedBarrier::OnAnimationEvent(int32_t index) {
    if (index != kExpand && index != kRetract) {
        return;
    }
    // A finish report for an animation that has since been replaced must not stop its successor.
    // If a retract starts during an expand, a late report for the expand leaves mPlaying set.
    if (mCurrentAnimation == index) {
        mPlaying = false;
        mCurrentAnimation = -1;
    }
    if (index == kRetract) {
        // Only a finished retract re-arms both: the bay expands at most once
        // between two retracts.
        mPlayedMask = 0;
    }
}

// Builds the barriers from parallel property lists, where entry i of every list describes barrier
// i. It needs the mesh, since bone names are resolved to indices here and Update then works with
// the indices alone.
void ClientAnimatedBarrier::CreateBarriers() {
    GameObjectManager* manager = mGameObject->GetManager();
    const engine3d::E3DHandle first = GetMeshSequence(0);
    engine3d::Engine3d* engine = Engine();
    if (manager == nullptr || first.IsNull() || engine == nullptr) {
        return;
    }
    const GameObjectProperties& record = mGameObject->GetRecord();
    std::string text;
    if (!record.GetPropertyText(InternName("num_barriers"), text)) {
        return;
    }
    // Text without a leading number gives 0 and a negative count is raised to 0, so "abc" and "-2"
    // both make no barriers.
    const auto wanted = static_cast<size_t>(std::max(0L, std::strtol(text.c_str(), nullptr, 10)));
    if (wanted == 0) {
        return;
    }
    std::vector<StringRef> positionNames;
    std::vector<StringRef> rotationNames;
    if (record.GetPropertyText(InternName("barrier_angles"), text)) {
        (void)Properties::ParseIntegerVector(text.c_str(), mBarrierAngles);
    }
    (void)record.GetStringRefVector(InternName("barrier_names"), mBarrierNames);
    (void)record.GetStringRefVector(InternName("barrier_bone_names_pos"), positionNames);
    (void)record.GetStringRefVector(InternName("barrier_bone_names_rot"), rotationNames);
    // Both bone lists grow together to keep their indices aligned. The -1 fills a missing rotation
    // name; the count below stops before such entries.
    for (size_t i = 0; i < positionNames.size(); ++i) {
        mPositionBones.push_back(engine->GetBoneIndex(first, positionNames[i]));
        mRotationBones.push_back(
            i < rotationNames.size() ? engine->GetBoneIndex(first, rotationNames[i]) : -1);
    }
    // The lists may be shorter than num_barriers: as many barriers as the
    // shortest list holds are made.
    const size_t count = std::min({wanted, mBarrierNames.size(), mPositionBones.size(),
                                   rotationNames.size(), mBarrierAngles.size()});
    // With num_barriers at 4 and only three angles, three barriers are made and the warning names
    // 4 and 3.
    if (count < wanted) {
        klog::Warning("ClientAnimatedBarrier", "CreateBarriers",
                      "Type '%s' asks for %d barriers but its lists hold %d",
                      mGameObject->GetClassName().c_str(), static_cast<int>(wanted),
                      static_cast<int>(count));
    }
    const int32_t heading = mGameObject->GetOrientation()[2];
    static const StringRef kBarrierType = InternName("barrier");
    for (size_t i = 0; i < count; ++i) {
        Vector3d position;
        (void)engine->GetBonePos(first, mPositionBones[i], position);
        int32_t bone[3] = {0, 0, 0};
        (void)engine->GetBoneRot(first, mRotationBones[i], bone);
        const std::array<int32_t, 3> angles = {0, 0, heading + DegreesToAngle(mBarrierAngles[i])};
        GameObject* object = manager->CreateGameObject(kBarrierType, 0, 0);
        auto* barrier = As<ClientBarrier>(ClientGameObject::Of(object));
        if (barrier != nullptr) {
            object->SetPosition(position);
            object->SetOrientation(angles[0], angles[1], angles[2]);
            barrier->SetUpBarrier(mBarrierNames[i], -1.0f, nullptr);
        }
        // A null is stored too when the object is no ClientBarrier. Skipping it would shift later
        // barriers onto the wrong bones and angles.
        mBarriers.push_back(barrier);
    }
}

bool ClientAnimatedBarrier::Update(float dt) {
    const bool result = ClientMapObject::Update(dt);
    const bool drawnThisFrame =
        mFlags.Test(Flag::kDrawn) && (mFlags.Test(Flag::kVisible) || mFlags.Test(7));
    // Keeps the animation advancing when the assembly was not drawn, so that an expand or retract
    // out of view still makes progress.
    if (!drawnThisFrame) {
        AdvanceAnimation(dt);
    }
    engine3d::Engine3d* engine = Engine();
    const engine3d::E3DHandle first = GetMeshSequence(0);
    // Barriers move only while an animation plays; afterwards they stay where they were last
    // placed.
    if (!mPlaying || engine == nullptr) {
        return result;
    }
    const int32_t heading = mGameObject->GetOrientation()[2];
    for (size_t i = 0; i < mBarriers.size(); ++i) {
        if (mBarriers[i] == nullptr) {
            continue;
        }
        Vector3d position;
        (void)engine->GetBonePos(first, mPositionBones[i], position);
        int32_t angles[3] = {0, 0, 0};
        (void)engine->GetBoneRot(first, mRotationBones[i], angles);
        // The bone's tilt may come in the second angle, which is then moved to the first before
        // the fixed offset is taken off. A bone at (0, 5000, 0) gives a first angle of 904, and
        // one at (1000, 0, 0) gives -3096.
        if (angles[1] != 0) {
            angles[0] = angles[1];
            angles[1] = 0;
        }
        angles[0] -= 4096;
        // The bone's own third angle is discarded in favour of the object's heading plus the
        // barrier's configured angle.
        angles[2] = heading + DegreesToAngle(mBarrierAngles[i]);
        mBarriers[i]->MoveModels(position, angles, true);
    }
    return result;
}

void ClientAnimatedBarrier::Render(const ClientRenderContext& context) {
    // Update reads this flag to decide whether it has to advance the animation itself.
    mFlags.Set(Flag::kDrawn);
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        ClientGameObject* child = Of(mGameObject->GetChildAt(slot));
        if (child != nullptr && (child->TestFlag(7) || child->TestFlag(Flag::kVisible))) {
            child->Render(context);
        }
    }
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr &&
        (ClientSettings::Get().stateFlags & ClientSettings::kStateShowSkeletons) != 0) {
        (void)engine->RenderSkeleton(GetMeshSequence(0), StringRef::NullName());
    }
    // The barriers are drawn from this list rather than as slot children; entries that could not
    // be created are null.
    for (ClientBarrier* barrier : mBarriers) {
        if (barrier != nullptr) {
            barrier->Render(context);
        }
    }
}
