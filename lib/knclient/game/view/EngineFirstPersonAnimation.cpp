// The first-person models' animation events and the weapon's muzzle bone.
#include <array>
#include <cstdint>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/view/EngineFirstPersonModels.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

struct SlotBinding {
    int32_t slot;
    const char* animation;
};

// The slots are the view's own numbers for the events: the weapon's fire
// starts arm the beam, the arms' switch flip sets the blade's scroll.  The
// arms' holster reports as 20, apart from its table entries 18 and 19, whose
// timed events (not this event) rebuild the bare arms.
constexpr SlotBinding kWeaponSlots[] = {
    {KorvaneFirstPerson::kFire1Start, "fire1_start"},
    {KorvaneFirstPerson::kFire1Start + 3, "fire2_start"},
    {KorvaneFirstPerson::kFire3Start, "fire3_start"},
};
constexpr SlotBinding kArmsSlots[] = {
    {20, "holster"},
    {KorvaneFirstPerson::kFlipSwitch, "flipswitch"},
    {KorvaneFirstPerson::kHoldEnd, "fire1_end"},
};

// Muzzle bones a weapon model may carry when the weapon names none (or a
// bone the model lacks), in the order they are tried.
constexpr const char* kMuzzleFallbacks[] = {"ef_muzzlea", "muzzlea"};

}  // namespace FILE_LOCAL
}  // namespace

using engine3d::E3DHandle;

void EngineFirstPersonModels::AnimationForwarder::AnimationDone(int slot) {
    if (sink != nullptr && slot >= 0) {
        sink->AnimationDone(slot);
    }
}

void EngineFirstPersonModels::AnimationForwarder::AnimationEvent(int slot, float time) {
    // A one-shot bound to no slot reports -1: nobody asked for its event.
    if (sink != nullptr && slot >= 0) {
        sink->AnimationEvent(slot, time);
    }
}

void EngineFirstPersonModels::SetAnimationSink(engine3d::E3D_AnimationCallback* sink) {
    mForwarder.sink = sink;
}

void EngineFirstPersonModels::BindAnimationSlots(Model model) {
    const auto& bindings = model == kWeapon ? FILE_LOCAL::kWeaponSlots : FILE_LOCAL::kArmsSlots;
    for (E3DHandle system : mModels[model].animations) {
        (void)mEngine.ReserveAnimIndex(system, KorvaneFirstPerson::kEntryCount, &mForwarder);
        for (const FILE_LOCAL::SlotBinding& binding : bindings) {
            // A package without the animation leaves its slot empty.
            (void)mEngine.AnimId(system, binding.slot, StringRef(binding.animation));
        }
    }
}

void EngineFirstPersonModels::FindMuzzleBone(const Weapon& weapon) {
    const E3DHandle sequence = mModels[kWeapon].sequence;
    mMuzzleBone = -1;
    if (sequence.IsNull()) {
        return;
    }
    const StringRef own = mMuzzleName ? mMuzzleName(weapon) : StringRef();
    if (!Unnamed(own) && mEngine.HasBone(sequence, own)) {
        mMuzzleBone = mEngine.GetBoneIndex(sequence, own);
        return;
    }
    for (const char* name : FILE_LOCAL::kMuzzleFallbacks) {
        if (mEngine.HasBone(sequence, StringRef(name))) {
            mMuzzleBone = mEngine.GetBoneIndex(sequence, StringRef(name));
            return;
        }
    }
    // A model without a muzzle shoots from its root, the bone the engine
    // answers for a name it lacks.
    mMuzzleBone = 0;
}

bool EngineFirstPersonModels::GetMuzzlePose(Vector3d& position, std::array<int32_t, 3>& angles) {
    const E3DHandle sequence = mModels[kWeapon].sequence;
    if (sequence.IsNull() || mMuzzleBone < 0) {
        return false;
    }
    return mEngine.GetBonePos(sequence, mMuzzleBone, position) &&
           mEngine.GetBoneRot(sequence, mMuzzleBone, angles.data());
}
